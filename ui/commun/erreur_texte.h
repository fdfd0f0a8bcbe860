#pragma once

#include <QLabel>

#include <optional>

// The red text under the form of the account pages: hidden while there is no
// error, a small gap above it otherwise.
class ErreurTexte : public QLabel
{
public:
    explicit ErreurTexte(QWidget *parent = nullptr);

    void definir(const std::optional<QString> &erreur);
};
