#pragma once

#include "documents/blocs_pdf.h"

#include <QStringList>

#include <set>
#include <vector>

class FluxPdf;
class QPaintDevice;
class QPainter;
class ThemePdf;

// A table of texts framed by 1-point black lines, its heading row in bold on
// light grey. Each column takes the width its texts need, then all are scaled
// together to the full width; the heading row is repeated at the top of every
// page the table runs over.
class TableauPdf
{
public:
    // entetes is not empty. colonnesDroite: the 0-based columns whose cells
    // are aligned right and centred vertically. Measured against appareil;
    // theme must outlive the drawing.
    TableauPdf(const QStringList &entetes, const std::vector<QStringList> &lignes, const std::set<int> &colonnesDroite,
               const ThemePdf &theme, qreal largeur, QPaintDevice &appareil);

    // Lays the table into the flow, rows whole. A row that cannot fit on a
    // page under the heading row is a PdfException naming it. The table must
    // outlive the drawing of the flow.
    void placer(FluxPdf &flux) const;

private:
    struct Cellule
    {
        TextePdf texte;
        qreal hauteurTexte = 0;
        bool centreeVerticalement = false;
    };

    // Draws the heading row, then the body rows [debut, fin), from origine.
    void dessiner(QPainter &peintre, QPointF origine, size_t debut, size_t fin) const;
    void dessinerRangee(QPainter &peintre, const std::vector<Cellule> &rangee, QPointF origine, qreal hauteur) const;

    const ThemePdf &_theme;
    std::vector<qreal> _largeurs;
    std::vector<Cellule> _entete;
    qreal _hauteurEntete = 0;
    std::vector<std::vector<Cellule>> _lignes;
    std::vector<qreal> _hauteursLignes;
};
