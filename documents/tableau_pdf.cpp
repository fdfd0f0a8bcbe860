/*
 * Lays out a bordered table and splits it between rows over as many pages as needed, with the
 * heading repeated on each. The constructor does all the measuring: natural widths of the cells,
 * then the column widths, then the row heights, each step relying on the one before. placer()
 * groups as many rows as fit into one piece per page, and dessiner() later paints such a group
 * from the stored sizes. Rows are never cut, so one that cannot fit under the heading on an empty
 * page is refused.
 */
#include "documents/tableau_pdf.h"

#include "documents/flux_pdf.h"
#include "documents/pdf_exception.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

constexpr qreal marge = 5;
constexpr qreal tailleTexte = 9;
constexpr QColor fondEntete(224, 224, 224);

// Columns that fit are widened in proportion to fill the width. When they do
// not, scaling all of them alike would crush the narrow ones (a quantity or
// an amount broken over lines beside one long designation): each column that
// needs less than an equal share of what is left keeps its width, and the
// wider ones share the rest equally and wrap.
std::vector<qreal> repartir(const std::vector<qreal> &besoins, qreal largeur)
{
    const qreal total = std::accumulate(besoins.begin(), besoins.end(), qreal(0));
    std::vector<qreal> largeurs = besoins;
    if (total <= largeur) {
        // Needs of 40 and 60 in a width of 200 are doubled to 80 and 120. The total is not zero
        // here, since the constructor gives every column at least its two margins.
        for (qreal &colonne : largeurs)
            colonne *= largeur / total;
        return largeurs;
    }
    std::vector<size_t> ordre(besoins.size());
    std::iota(ordre.begin(), ordre.end(), size_t(0));
    // Going from the narrowest up, what a small column leaves unused raises the share of the wider
    // ones.
    std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return besoins[a] < besoins[b]; });
    qreal reste = largeur;
    for (size_t rang = 0; rang < ordre.size(); ++rang) {
        // Needs of 50, 80 and 400 in 300: the share is 100 and 50 is kept, then 125 and 80 is
        // kept, then 170, which the last column gets. The widths add up to 300.
        const qreal part = reste / qreal(ordre.size() - rang);
        // The columns still to come need at least as much, so they all exceed this share too and
        // the loop can stop.
        if (besoins[ordre[rang]] > part) {
            for (size_t large = rang; large < ordre.size(); ++large)
                largeurs[ordre[large]] = part;
            break;
        }
        reste -= besoins[ordre[rang]];
    }
    return largeurs;
}

} // namespace

TableauPdf::TableauPdf(const QStringList &entetes, const std::vector<QStringList> &lignes,
                       const std::set<int> &colonnesDroite, const ThemePdf &theme, qreal largeur,
                       QPaintDevice &appareil)
    : _theme(theme)
{
    // A row longer than the headings keeps its extra cells: nothing given is dropped.
    qsizetype colonnes = entetes.size();
    for (const QStringList &ligne : lignes)
        colonnes = std::max(colonnes, ligne.size());

    const auto rangee = [&](const QStringList &textes, bool entete) {
        std::vector<Cellule> cellules;
        for (qsizetype colonne = 0; colonne < colonnes; ++colonne) {
            const bool droite = colonnesDroite.contains(int(colonne));
            // The right alignment of a column also applies to its heading; other headings are
            // centred.
            const Qt::Alignment alignement = droite ? Qt::AlignRight : entete ? Qt::AlignHCenter : Qt::AlignLeft;
            // value() gives an empty text past the end of a short row, so each row has exactly one
            // cell per column.
            cellules.push_back({.texte = TextePdf{.texte = textes.value(colonne),
                                                  .taille = tailleTexte,
                                                  .gras = entete,
                                                  .alignement = alignement},
                                .centreeVerticalement = entete || droite});
        }
        return cellules;
    };
    _entete = rangee(entetes, true);
    for (const QStringList &ligne : lignes)
        _lignes.push_back(rangee(ligne, false));

    // Starting from the two margins keeps a column of empty cells 10 wide at least.
    std::vector<qreal> besoins(size_t(colonnes), 2 * marge);
    const auto mesurer = [&](const std::vector<Cellule> &cellules) {
        for (size_t colonne = 0; colonne < cellules.size(); ++colonne)
            besoins[colonne] = std::max(besoins[colonne],
                                        largeurNaturelle(cellules[colonne].texte, theme, appareil) + 2 * marge);
    };
    mesurer(_entete);
    for (const auto &ligne : _lignes)
        mesurer(ligne);
    // Heights come after this, because the width of a column decides how its text wraps.
    _largeurs = repartir(besoins, largeur);

    const auto hauteur = [&](std::vector<Cellule> &cellules) {
        qreal plusHaute = 0;
        for (size_t colonne = 0; colonne < cellules.size(); ++colonne) {
            Cellule &cellule = cellules[colonne];
            cellule.hauteurTexte =
                hauteurBloc(cellule.texte, theme, std::max<qreal>(0, _largeurs[colonne] - 2 * marge), appareil);
            plusHaute = std::max(plusHaute, cellule.hauteurTexte);
        }
        return plusHaute + 2 * marge;
    };
    _hauteurEntete = hauteur(_entete);
    for (auto &ligne : _lignes)
        _hauteursLignes.push_back(hauteur(ligne));
}

void TableauPdf::placer(FluxPdf &flux) const
{
    if (!flux.tientSurUnePage(_hauteurEntete))
        throw PdfException(QStringLiteral("entete_trop_haute"),
                           QStringLiteral("L'en-tête du tableau est trop haute pour tenir sur une page."));
    // Checking all rows first means that nothing is placed when one is refused. It also lets the
    // loop below end: a new page takes at least one row, where a row too tall would open pages
    // forever.
    for (size_t ligne = 0; ligne < _hauteursLignes.size(); ++ligne) {
        if (!flux.tientSurUnePage(_hauteurEntete + _hauteursLignes[ligne]))
            throw PdfException(QStringLiteral("ligne_trop_haute"),
                               QStringLiteral("La ligne %1 du tableau est trop haute pour tenir sur une page.")
                                   .arg(ligne + 1));
    }
    // The heading row never stands alone at the foot of a page.
    const qreal premiere = _hauteursLignes.empty() ? 0 : _hauteursLignes.front();
    if (!flux.tient(_hauteurEntete + premiere))
        flux.nouvellePage();
    size_t debut = 0;
    for (;;) {
        qreal hauteur = _hauteurEntete;
        size_t fin = debut;
        // With 100 left, a heading of 20 and rows of 15, five rows fit (95) and the sixth starts
        // the next page.
        while (fin < _hauteursLignes.size() && flux.tient(hauteur + _hauteursLignes[fin]))
            hauteur += _hauteursLignes[fin++];
        // The function holds this table by address, so the table must stay alive and in place
        // until the pages are drawn.
        flux.placer(hauteur, [this, debut, fin](QPainter &peintre, const QRectF &cadre) {
            dessiner(peintre, cadre.topLeft(), debut, fin);
        });
        // Tested after placing, so that a table without rows still shows its heading.
        if (fin == _hauteursLignes.size())
            return;
        flux.nouvellePage();
        debut = fin;
    }
}

void TableauPdf::dessiner(QPainter &peintre, QPointF origine, size_t debut, size_t fin) const
{
    const qreal largeur = std::accumulate(_largeurs.begin(), _largeurs.end(), qreal(0));
    // The background goes first, or it would cover the heading text.
    peintre.fillRect(QRectF(origine, QSizeF(largeur, _hauteurEntete)), fondEntete);
    dessinerRangee(peintre, _entete, origine, _hauteurEntete);
    // Collects the height of each horizontal line: from 100, a heading of 20 and rows of 15 and 30
    // give 100, 120, 135 and 165. The last one is also where the next row starts.
    std::vector<qreal> bords{origine.y(), origine.y() + _hauteurEntete};
    for (size_t ligne = debut; ligne < fin; ++ligne) {
        dessinerRangee(peintre, _lignes[ligne], QPointF(origine.x(), bords.back()), _hauteursLignes[ligne]);
        bords.push_back(bords.back() + _hauteursLignes[ligne]);
    }

    // The grid is drawn last so that the grey background does not cover half of its lines.
    peintre.save();
    // The square caps close the corners where the lines meet.
    peintre.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
    for (const qreal y : bords)
        peintre.drawLine(QPointF(origine.x(), y), QPointF(origine.x() + largeur, y));
    qreal x = origine.x();
    peintre.drawLine(QPointF(x, bords.front()), QPointF(x, bords.back()));
    // One line closes each column on its right; the left edge of the table is drawn just before.
    for (const qreal colonne : _largeurs) {
        x += colonne;
        peintre.drawLine(QPointF(x, bords.front()), QPointF(x, bords.back()));
    }
    peintre.restore();
}

void TableauPdf::dessinerRangee(QPainter &peintre, const std::vector<Cellule> &rangee, QPointF origine,
                                qreal hauteur) const
{
    qreal x = origine.x();
    for (size_t colonne = 0; colonne < rangee.size(); ++colonne) {
        const Cellule &cellule = rangee[colonne];
        // Room left beside the tallest cell: in a row of 40, a text of 10 leaves 20, so a centred
        // one starts 5 + 10 = 15 down and another at 5.
        const qreal libre = hauteur - 2 * marge - cellule.hauteurTexte;
        const qreal y = origine.y() + marge + (cellule.centreeVerticalement ? libre / 2 : 0);
        // The width must be the one used for measuring, or the text could wrap differently and
        // outgrow hauteurTexte.
        dessinerBlocs(peintre, {cellule.texte}, _theme,
                      QRectF(x + marge, y, std::max<qreal>(0, _largeurs[colonne] - 2 * marge), cellule.hauteurTexte));
        x += _largeurs[colonne];
    }
}
