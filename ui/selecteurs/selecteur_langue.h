#pragma once

#include <QWidget>

class LigneReglage;
class QPushButton;
class Secrets;

// The line where the user picks the interface language, French or English;
// it follows the language wherever it is changed.
class SelecteurLangue : public QWidget
{
public:
    // The choice is stored in secrets, the device's secure storage.
    explicit SelecteurLangue(Secrets &secrets, QWidget *parent = nullptr);

private:
    void _choisir(const QString &code);
    void _reconstruire();

    Secrets &_secrets;
    LigneReglage *_ligne;
    QPushButton *_francais;
    QPushButton *_anglais;
};
