#pragma once

#include <QColor>
#include <QLabel>

// A status as a small rounded chip in the status colour, on a tint of it:
// a document's status, or any label in its colour.
class Pastille : public QLabel
{
public:
    // How strongly the chip is drawn; the online screens draw theirs bolder.
    struct Allure
    {
        int opacitePourcent = 13;
        int rayon = 10;
        int graisse = 600;
    };

    explicit Pastille(const QString &statut, QWidget *parent = nullptr);
    // Any label in its colour, for the statuses of other records.
    Pastille(const QString &libelle, const QColor &couleur, QWidget *parent = nullptr);
    Pastille(const QString &libelle, const QColor &couleur, const Allure &allure, QWidget *parent = nullptr);

    static QString _libelleStatut(const QString &statut);
    static QColor _couleurStatut(const QString &statut);
};
