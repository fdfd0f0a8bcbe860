#pragma once

#include <QCoro/QCoroTask>

// The device's fingerprint reader.
class Biometrie
{
public:
    virtual ~Biometrie() = default;

    // The device can check a fingerprint and one is enrolled.
    virtual QCoro::Task<bool> disponible() = 0;
    // The user's fingerprint was just recognised.
    virtual QCoro::Task<bool> authentifier() = 0;
};
