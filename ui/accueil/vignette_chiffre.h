#pragma once

#include <QFrame>

struct CarteChiffre;

// A key-figure card: icon and title, the value large, the subtitle under it.
class VignetteChiffre : public QFrame
{
public:
    explicit VignetteChiffre(const CarteChiffre &carte, QWidget *parent = nullptr);
};
