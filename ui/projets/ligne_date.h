#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// "Début : non défini" or "Début : 12/03/2026", and "Choisir", which opens a
// picker from 2000 to 2100 on the day held or today; a day once chosen is
// never cleared.
class LigneDate : public QWidget
{
public:
    LigneDate(const QString &nom, QString prefixe, QString sansDate, std::optional<QDate> valeur,
              QWidget *parent = nullptr);

    std::optional<QDate> valeur() const { return _valeur; }
    QPushButton *bouton() const { return _bouton; }

private:
    void _montrer();
    void _choisir();

    QString _prefixe;
    QString _sansDate;
    std::optional<QDate> _valeur;
    QLabel *_texte;
    QPushButton *_bouton;
};
