#pragma once

#include "etiquettes/etiquette_pdf.h"

#include <QDate>
#include <QPointF>
#include <QSizeF>

class EcrivainPdf;
class QPaintDevice;
class Monnaie;
class ThemePdf;

// One label of a generation, drawn in a box of the label's size: the values
// every label shares are held here, the product comes with each drawing.
class CelluleEtiquette
{
public:
    CelluleEtiquette(const ModeleEtiquette &modele, const Monnaie &monnaie, const std::optional<IdentiteDoc> &identite,
                     const EtiquettePdf::Familles &familles, QDate jour, const ThemePdf &theme, QSizeF taille);

    // The box's top left corner is coin, in the page's points.
    void dessiner(EcrivainPdf &pdf, const ProduitLocal &produit, QPointF coin) const;

private:
    BlocsPdf _lignesAuDessus(const ProduitLocal &produit, qreal largeur, QPaintDevice &appareil) const;
    BlocsPdf _lignesAuDessous(const QString &code, qreal largeur, QPaintDevice &appareil) const;
    QString _familleEtUnite(const ProduitLocal &produit) const;
    // A price or a code cut short would read as another one: it is set
    // smaller instead, so that it holds on one line.
    qreal _tailleEntiere(const QString &texte, qreal taille, bool gras, qreal largeur, QPaintDevice &appareil) const;
    qreal _hauteurBarres() const;

    const ModeleEtiquette &_modele;
    const Monnaie &_monnaie;
    const std::optional<IdentiteDoc> &_identite;
    const EtiquettePdf::Familles &_familles;
    QDate _jour;
    const ThemePdf &_theme;
    QSizeF _taille;
    Qt::Alignment _alignement;
};
