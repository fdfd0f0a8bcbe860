/*
 * Draws one product label: a group of text lines, the bar code, then a second group of text lines,
 * all centred in the box. The model's switches decide which lines exist; the groups are first laid
 * out and measured at full size, then a single painter scale fits the whole into the box. Drawing
 * changes no member, so one object serves any number of products. It keeps references to most of
 * what it is given, which must therefore outlive it.
 */
#include "etiquettes/cellule_etiquette.h"

#include "documents/ecrivain_pdf.h"
#include "domain/monnaie.h"
#include "documents/theme_pdf.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {

// The inner margin on each side of the box.
constexpr qreal margeInterieure = 2 * pointsParMm;
constexpr qreal espaceAvantBarres = 1;

// Any word other than these two, the empty one included, centres the text.
Qt::Alignment alignementDe(const QString &alignement)
{
    if (alignement == QStringLiteral("gauche"))
        return Qt::AlignLeft;
    if (alignement == QStringLiteral("droite"))
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

// The width of one line as the blocks lay it out (design metrics).
qreal largeurNaturelle(const QString &texte, const QFont &police, QPaintDevice &appareil)
{
    QTextLayout disposition(texte, police, &appareil);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    disposition.setTextOption(option);
    disposition.beginLayout();
    QTextLine ligne = disposition.createLine();
    // The huge width leaves the text whole; naturalTextWidth() then tells how much of it the text
    // really takes.
    ligne.setLineWidth(std::numeric_limits<int>::max());
    const qreal largeur = ligne.naturalTextWidth();
    disposition.endLayout();
    return largeur;
}

} // namespace

// Only the day, the size and the alignment are copied. The rest is held by reference, so a
// temporary passed for the model, the identity or the families would be gone by the first drawing.
CelluleEtiquette::CelluleEtiquette(const ModeleEtiquette &modele, const Monnaie &monnaie,
                                   const std::optional<IdentiteDoc> &identite, const EtiquettePdf::Familles &familles,
                                   QDate jour, const ThemePdf &theme, QSizeF taille)
    : _modele(modele)
    , _monnaie(monnaie)
    , _identite(identite)
    , _familles(familles)
    , _jour(jour)
    , _theme(theme)
    , _taille(taille)
    , _alignement(alignementDe(modele.alignement))
{
}

// The same width serves to measure and to draw, so the heights added up here are those the blocks
// take on the page.
void CelluleEtiquette::dessiner(EcrivainPdf &pdf, const ProduitLocal &produit, QPointF coin) const
{
    const QString code = produit.codebarre().value_or(QString()).trimmed();
    // With the bar code switched off the type is aucun, and both its height and the gap before it
    // count for 0, so the two groups of text close up.
    const TypeCodeBarres type =
        _modele.afficherCodeBarres ? EtiquettePdf::choisirCode(code, _modele.typeCodeBarres) : TypeCodeBarres::aucun;
    const qreal largeur = _taille.width() - 2 * margeInterieure;
    const BlocsPdf auDessus = _lignesAuDessus(produit, largeur, pdf.appareil());
    const BlocsPdf auDessous = _lignesAuDessous(code, largeur, pdf.appareil());

    const qreal hauteurDessus = hauteurBlocs(auDessus, _theme, largeur, pdf.appareil());
    const qreal hauteurBarres = type == TypeCodeBarres::aucun ? 0 : _hauteurBarres();
    const qreal espaceBarres = type == TypeCodeBarres::aucun ? 0 : espaceAvantBarres;
    const qreal hauteur =
        hauteurDessus + espaceBarres + hauteurBarres + hauteurBlocs(auDessous, _theme, largeur, pdf.appareil());
    // Shrunk as a whole when too tall, never enlarged.
    const qreal place = _taille.height() - 2 * margeInterieure;
    // With 80 points of room, a content of 100 is drawn at 0.8, in width as well as in height; one
    // of 60 stays at 1.
    const qreal echelle = hauteur > place ? place / hauteur : 1;

    QPainter &peintre = pdf.peintre();
    peintre.save();
    // The offsets use the scaled size, so a shrunk label stays centred both ways. The translation
    // comes before the scale because it is in page points and must not shrink with the content.
    peintre.translate(coin.x() + (_taille.width() - largeur * echelle) / 2,
                      coin.y() + (_taille.height() - hauteur * echelle) / 2);
    peintre.scale(echelle, echelle);
    qreal y = dessinerBlocs(peintre, auDessus, _theme, QRectF(0, 0, largeur, hauteurDessus)) + espaceBarres;
    dessinerCodeBarres(peintre, type, code, QRectF(0, y, largeur, hauteurBarres), _alignement);
    y += hauteurBarres;
    dessinerBlocs(peintre, auDessous, _theme, QRectF(0, y, largeur, hauteur - y));
    peintre.restore();

    // Drawn once the scale is undone, so the frame follows the full box even when the content was
    // shrunk.
    if (_modele.bordure) {
        constexpr qreal epaisseur = 0.6;
        peintre.save();
        peintre.setPen(QPen(Qt::black, epaisseur));
        peintre.setBrush(Qt::NoBrush);
        // Inside the box, so that a page of the label's own size shows all of it.
        const qreal demi = epaisseur / 2;
        // A pen straddles its line: moving each side in by 0.3 keeps the whole 0.6 stroke within
        // the box.
        peintre.drawRect(QRectF(coin, _taille).adjusted(demi, demi, -demi, -demi));
        peintre.restore();
    }
}

// The lines are added from top to bottom. The name may run over two lines; the others hold on one,
// and the price alone is fitted to the width beforehand.
BlocsPdf CelluleEtiquette::_lignesAuDessus(const ProduitLocal &produit, qreal largeur, QPaintDevice &appareil) const
{
    BlocsPdf lignes;
    // The one espace value is set both above and below the line.
    const auto ligne = [&](QString texte, qreal taille, bool gras, int lignesMax, qreal espace = 0) {
        lignes.push_back(TextePdf{.texte = std::move(texte),
                                  .taille = taille,
                                  .gras = gras,
                                  .alignement = _alignement,
                                  .lignesMax = lignesMax,
                                  .espaceAvant = espace,
                                  .espaceApres = espace});
    };
    if (_modele.afficherSociete && _identite && !_identite->nom.isEmpty())
        ligne(_identite->nom, 6, false, 1);
    if (_modele.afficherNom)
        ligne(produit.libelle(), _modele.tailleNom, true, 2);
    if (QString familleEtUnite = _familleEtUnite(produit); !familleEtUnite.isEmpty())
        ligne(std::move(familleEtUnite), 6.5, false, 1);
    if (_modele.afficherPrix) {
        const QString prix = _monnaie.formater(produit.prixVenteMineur());
        ligne(prix, _tailleEntiere(prix, _modele.taillePrix, true, largeur, appareil), true, 1, 1);
    }
    return lignes;
}

BlocsPdf CelluleEtiquette::_lignesAuDessous(const QString &code, qreal largeur, QPaintDevice &appareil) const
{
    BlocsPdf lignes;
    const auto ligne = [&](QString texte, qreal taille, bool gras) {
        lignes.push_back(TextePdf{
            .texte = std::move(texte), .taille = taille, .gras = gras, .alignement = _alignement, .lignesMax = 1});
    };
    // Depends on the code alone and not on the bars, so the number can be printed on a label that
    // shows no bar code.
    if (_modele.afficherNumero && !code.isEmpty())
        ligne(code, _tailleEntiere(code, 7, false, largeur, appareil), false);
    if (QString libre = _modele.texteLibre.trimmed(); !libre.isEmpty())
        ligne(std::move(libre), 7, true);
    if (_modele.afficherDate)
        ligne(EtiquettePdf::jour(_jour), 6, false);
    return lignes;
}

// Either part may be missing, and the separator appears only between two. The lookup itself may be
// unset, or find no family, and the label then goes without that name.
QString CelluleEtiquette::_familleEtUnite(const ProduitLocal &produit) const
{
    QStringList parties;
    if (_modele.afficherFamille && _familles && produit.familleUuid()) {
        if (const auto famille = _familles(*produit.familleUuid()); famille && !famille->nom().isEmpty())
            parties << famille->nom();
    }
    if (_modele.afficherUnite && produit.unite() && !produit.unite()->isEmpty())
        parties << *produit.unite();
    return parties.join(QStringLiteral("  -  "));
}

qreal CelluleEtiquette::_tailleEntiere(const QString &texte, qreal taille, bool gras, qreal largeur,
                                       QPaintDevice &appareil) const
{
    // The width does not follow the size exactly (the face is set at whole
    // pixels): a few tries, a little under what the last width asks for.
    for (int essai = 0; essai < 6; ++essai) {
        const qreal naturelle = largeurNaturelle(texte, _theme.police(taille, gras), appareil);
        if (naturelle <= largeur)
            break;
        // At size 10, a text 200 wide in a room of 100 goes to 10 × 0.5 × 0.98 = 4.9. A text that
        // fits at once keeps its size; none is enlarged.
        taille *= largeur / naturelle * 0.98;
    }
    return taille;
}

qreal CelluleEtiquette::_hauteurBarres() const
{
    constexpr qreal auMoins = 8;
    constexpr qreal auPlus = 16 * pointsParMm;
    // About a third of the label, within bounds: a height of 100 points gives 32, and one of 20
    // gives 6.4, raised to 8.
    return std::clamp(_taille.height() * 0.32, auMoins, auPlus);
}
