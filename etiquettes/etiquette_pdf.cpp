/*
 * Makes the PDF of a run of labels: the model is checked, each product is repeated as often as
 * asked, and the copies go either onto A4 sheets in a grid or onto a roll with one label per page.
 * Both layouts only choose pages and corners; a single CelluleEtiquette, built once per run, draws
 * every label. A run without labels gives a page with a message instead.
 */
#include "etiquettes/etiquette_pdf.h"

#include "documents/blocs_pdf.h"
#include "etiquettes/cellule_etiquette.h"
#include "documents/ecrivain_pdf.h"
#include "etiquettes/etiquettes_exception.h"
#include "documents/theme_pdf.h"

#include <algorithm>

namespace {

using Etiquettes = std::vector<const ProduitLocal *>;

QString titre()
{
    return QStringLiteral("Étiquettes produits");
}

// Quantities of 2, 0 and 1 give the first product twice and the third once; a negative quantity
// gives none. The pointers lead into lignes, which must stay alive and unchanged until the drawing
// ends.
Etiquettes deplier(const std::vector<LigneEtiquette> &lignes)
{
    Etiquettes etiquettes;
    for (const LigneEtiquette &ligne : lignes) {
        for (int i = 0; i < ligne.quantite; ++i)
            etiquettes.push_back(&ligne.produit);
    }
    return etiquettes;
}

QByteArray pageVide(const ThemePdf &theme)
{
    const qreal marge = 20 * pointsParMm;
    EcrivainPdf pdf(titre(), a4Points, QMarginsF(marge, marge, marge, marge));
    // TextePdf's own size is the printouts' body size.
    const BlocsPdf message{TextePdf{.texte = QStringLiteral("Aucune étiquette")}};
    const QRectF zone = pdf.zone();
    const qreal hauteur = hauteurBlocs(message, theme, zone.width(), pdf.appareil());
    dessinerBlocs(pdf.peintre(), message, theme,
                  QRectF(zone.left(), zone.top() + (zone.height() - hauteur) / 2, zone.width(), hauteur));
    return pdf.terminer();
}

QByteArray planches(const ModeleEtiquette &modele, const Etiquettes &etiquettes, const CelluleEtiquette &cellule,
                    QSizeF taille)
{
    const qreal marge = modele.margeMm * pointsParMm;
    const qreal espace = modele.espaceMm * pointsParMm;
    const qreal largeurRangee = modele.colonnes * taille.width() + (modele.colonnes - 1) * espace;
    // The row is centred on the page, so margeMm sets where the first row starts but not the left
    // edge. Three labels of 180 with gaps of 6 make a row of 552.
    const qreal gauche = (a4Points.width() - largeurRangee) / 2;
    EcrivainPdf pdf(titre(), a4Points, QMarginsF(marge, marge, marge, marge));
    const size_t parPage = size_t(modele.etiquettesParPage());
    // With 21 labels a page, 50 labels start pages at 0, 21 and 42, the last holding 8. The break
    // comes before each page but the first, so no blank page ends the document.
    for (size_t debut = 0; debut < etiquettes.size(); debut += parPage) {
        if (debut > 0)
            pdf.nouvellePage();
        const size_t fin = std::min(etiquettes.size(), debut + parPage);
        for (size_t i = debut; i < fin; ++i) {
            const int rang = int(i - debut);
            // Filled row by row: with 3 columns, rank 7 falls in row 2, column 1, both counted
            // from 0.
            const int rangee = rang / modele.colonnes;
            const int colonne = rang % modele.colonnes;
            cellule.dessiner(pdf, *etiquettes[i],
                             QPointF(gauche + colonne * (taille.width() + espace),
                                     marge + rangee * (taille.height() + espace)));
        }
    }
    return pdf.terminer();
}

// The page is the label itself, so every label starts at the page's own corner.
QByteArray rouleau(const Etiquettes &etiquettes, const CelluleEtiquette &cellule, QSizeF taille)
{
    EcrivainPdf pdf(titre(), taille);
    for (size_t i = 0; i < etiquettes.size(); ++i) {
        if (i > 0)
            pdf.nouvellePage();
        cellule.dessiner(pdf, *etiquettes[i], QPointF(0, 0));
    }
    return pdf.terminer();
}

} // namespace

// The model is checked before anything else, so an invalid one throws even when there is nothing
// to print.
QByteArray EtiquettePdf::generer(const ModeleEtiquette &modele, const std::vector<LigneEtiquette> &lignes,
                                 const Monnaie &monnaie, const std::optional<IdentiteDoc> &identite,
                                 const Familles &familles, const QDateTime &maintenant) const
{
    // A grid of no column would never end its pages.
    if (const auto message = modele.erreur())
        throw EtiquettesException(QStringLiteral("modele_invalide"), *message);
    const ThemePdf theme;
    const Etiquettes etiquettes = deplier(lignes);
    if (etiquettes.empty())
        return pageVide(theme);
    const QSizeF taille(modele.largeurEtiquetteMm() * pointsParMm, modele.hauteurEtiquetteMm() * pointsParMm);
    // Holds references to the theme above and to the arguments, all of which live until the
    // return. The day is taken once, so every label of the run bears the same date.
    const CelluleEtiquette cellule(modele, monnaie, identite, familles, maintenant.date(), theme, taille);
    return modele.estPlanche() ? planches(modele, etiquettes, cellule, taille) : rouleau(etiquettes, cellule, taille);
}

// The order of the tests is the rule: "qr" wins at once, EAN-13 needs both the model's leave and a
// valid code, then Code 128 takes what it can encode and QR the rest. So "ean13" with an invalid
// number still gets a bar code, of another type.
TypeCodeBarres EtiquettePdf::choisirCode(const QString &code, const QString &type)
{
    const QString texte = code.trimmed();
    if (texte.isEmpty())
        return TypeCodeBarres::aucun;
    if (type == QStringLiteral("qr"))
        return TypeCodeBarres::qr;
    const bool ean13Permis = type == QStringLiteral("auto") || type == QStringLiteral("ean13");
    if (ean13Permis && estEan13Valide(texte))
        return TypeCodeBarres::ean13;
    if (peutCoderCode128(texte))
        return TypeCodeBarres::code128;
    return TypeCodeBarres::qr;
}

QString EtiquettePdf::jour(const QDate &date)
{
    // A fixed pattern, the same whatever the system's language; an invalid date gives an empty
    // text.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}
