#pragma once

#include "core/biometrie.h"

// The workstation has no fingerprint reader: both answers are no, at once.
class BiometrieAbsente : public Biometrie
{
public:
    QCoro::Task<bool> disponible() override;
    QCoro::Task<bool> authentifier() override;
};
