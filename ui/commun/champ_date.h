#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

// A day shown as DD/MM/YYYY (or "Choisir" in grey) under its label; a tap
// opens a date picker whose chosen day goes to the handler as YYYY-MM-DD.
// The field never clears its day, and shows what its owner gives it.
class ChampDate : public QWidget
{
public:
    ChampDate(const QString &label, std::optional<QString> valeur, std::function<void(const QString &)> changement,
              std::optional<QDate> premier = std::nullopt, bool requis = false, QWidget *parent = nullptr);

    QPushButton *bouton() const { return _bouton; }

private:
    void _choisir();

    std::optional<QString> _valeur;
    std::function<void(const QString &)> _changement;
    QDate _premier;
    QPushButton *_bouton;
};
