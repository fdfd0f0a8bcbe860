#pragma once

#include <QDialog>

#include <optional>

class OrvantisPasswordField;

// Asks once for the password that turns fingerprint sign-in on; it closes
// only with a typed password, or with nothing when cancelled.
class DialogueMotDePasse : public QDialog
{
public:
    explicit DialogueMotDePasse(QWidget *parent = nullptr);

    // The typed password once accepted; none otherwise.
    const std::optional<QString> &motDePasse() const { return _motDePasse; }

private:
    void _valider();

    OrvantisPasswordField *_champ;
    std::optional<QString> _motDePasse;
};
