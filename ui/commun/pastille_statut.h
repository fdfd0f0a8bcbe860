#pragma once

#include "ui/commun/pastille.h"

#include <QColor>

// The status of a stock document, a supplier or a promotion as a small
// rounded chip: its label in the status colour on a tint of that colour. A
// status the vocabulary does not know shows its own text in grey.
class PastilleStatut : public Pastille
{
public:
    explicit PastilleStatut(const QString &statut, QWidget *parent = nullptr);

    static QString libelle(const QString &statut);
    static QColor couleur(const QString &statut);
};
