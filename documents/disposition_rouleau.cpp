/*
 * Turns a ticket into a list of pieces, each a height and a drawing function, appended in the
 * order of the calls. A height is computed as soon as its piece is added, by measuring on a PDF
 * device set aside for that, so hauteur() and page() just add up what is there and must be asked
 * after the last piece. dessiner() hands the pieces to a FluxPdf, which gives each one its frame
 * on a page, then draws page after page through the EcrivainPdf.
 */
#include "documents/disposition_rouleau.h"

#include "documents/code_barres.h"
#include "documents/ecrivain_pdf.h"

#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal espaceColonnes = 6;
constexpr qreal espaceRangees = 1.5;
constexpr qreal hauteurTrait = 7;
constexpr qreal espaceQr = 6;

} // namespace

// The theme is held by reference, here and in the drawing functions, so it must outlive this
// object. _rien is declared before _mesure and so outlives the writer that points to it.
DispositionRouleau::DispositionRouleau(const ThemePdf &theme, qreal largeur, qreal taille)
    : _theme(theme), _mesure(std::make_unique<QPdfWriter>(&_rien)), _largeur(largeur), _taille(taille)
{
    // Same scale as EcrivainPdf: a height measured at another resolution would not match the drawn
    // page.
    _mesure->setResolution(72);
}

// Defined here because QPdfWriter is only forward-declared in the header, where unique_ptr could
// not delete it.
DispositionRouleau::~DispositionRouleau() = default;

qreal DispositionRouleau::hauteur() const
{
    qreal somme = 0;
    for (const Morceau &morceau : _morceaux)
        somme += morceau.hauteur;
    return somme;
}

QSizeF DispositionRouleau::page(qreal largeurPage, std::optional<qreal> hauteurFixe, qreal marge) const
{
    // Content of 200.3 with margins of 10 gives 220.3, rounded up to 221; a fixed height is taken
    // as it is.
    return QSizeF(largeurPage, hauteurFixe.value_or(std::ceil(hauteur() + 2 * marge)));
}

QPageLayout DispositionRouleau::formatImpression(QSizeF page, qreal marge)
{
    const qreal margeMm = marge / pointsParMm;
    // ExactMatch keeps Qt from replacing the size by a standard one close to it. A width of 226.77
    // points becomes 80 mm.
    return QPageLayout(QPageSize(page / pointsParMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(margeMm, margeMm, margeMm, margeMm), QPageLayout::Millimeter);
}

void DispositionRouleau::espace(qreal hauteur)
{
    _morceaux.push_back({hauteur, {}});
}

void DispositionRouleau::blocs(const BlocsPdf &blocs)
{
    for (const BlocPdf &bloc : blocs) {
        // One piece per block lets a page break fall between two blocks. The block is copied into
        // the function, which runs after the caller's list may be gone.
        _morceaux.push_back({hauteurBloc(bloc, _theme, _largeur, *_mesure),
                             [bloc, &theme = _theme](QPainter &peintre, const QRectF &cadre) {
                                 dessinerBlocs(peintre, {bloc}, theme, cadre);
                             }});
    }
}

void DispositionRouleau::centre(const QString &texte, bool gras, qreal ecart)
{
    blocs({TextePdf{.texte = texte, .taille = _taille + ecart, .gras = gras}});
}

void DispositionRouleau::trait()
{
    _morceaux.push_back({hauteurTrait, [](QPainter &peintre, const QRectF &cadre) {
                             // The pen is restored so that the next piece does not inherit it.
                             peintre.save();
                             peintre.setPen(QPen(Qt::black, 0.5));
                             peintre.drawLine(QPointF(cadre.left(), cadre.center().y()),
                                              QPointF(cadre.right(), cadre.center().y()));
                             peintre.restore();
                         }});
}

void DispositionRouleau::ligne(const QString &libelle, const QString &valeur, bool gras)
{
    const TextePdf gauche{.texte = libelle, .taille = _taille, .gras = gras, .alignement = Qt::AlignLeft,
                          .espaceApres = espaceRangees};
    const TextePdf droite{.texte = valeur, .taille = _taille, .gras = gras, .alignement = Qt::AlignRight,
                          .espaceApres = espaceRangees};
    // With a width of 200, a value of 60 leaves the label 200 - 60 - 6 = 134; a value of 150 is
    // held to 100 and leaves 94.
    const qreal largeurValeur = std::min(largeurNaturelle(droite, _theme, *_mesure), _largeur / 2);
    const qreal largeurLibelle = _largeur - largeurValeur - espaceColonnes;
    // Either side may wrap, so the taller one sets the height of the row.
    const qreal hauteur = std::max(hauteurBloc(gauche, _theme, largeurLibelle, *_mesure),
                                   hauteurBloc(droite, _theme, largeurValeur, *_mesure));
    _morceaux.push_back({hauteur, [=, &theme = _theme](QPainter &peintre, const QRectF &cadre) {
                             dessinerBlocs(peintre, {gauche}, theme,
                                           QRectF(cadre.left(), cadre.top(), largeurLibelle, cadre.height()));
                             dessinerBlocs(peintre, {droite}, theme,
                                           QRectF(cadre.right() - largeurValeur, cadre.top(), largeurValeur,
                                                  cadre.height()));
                         }});
}

void DispositionRouleau::qr(const QString &texte, qreal cote)
{
    _morceaux.push_back({cote + 2 * espaceQr, [texte, cote](QPainter &peintre, const QRectF &cadre) {
                             const QRectF zone(cadre.center().x() - cote / 2, cadre.top() + espaceQr, cote, cote);
                             dessinerCodeBarres(peintre, TypeCodeBarres::qr, texte, zone);
                         }});
}

void DispositionRouleau::dessiner(EcrivainPdf &pdf) const
{
    FluxPdf flux(pdf.zone());
    for (const Morceau &morceau : _morceaux) {
        // A gap only moves the position and never opens a page, whereas a piece without a function
        // sent to placer() would throw when drawn.
        if (morceau.trace)
            flux.placer(morceau.hauteur, morceau.trace);
        else
            flux.espace(morceau.hauteur);
    }
    for (int feuille = 0; feuille < flux.nombrePages(); ++feuille) {
        if (feuille > 0)
            pdf.nouvellePage();
        flux.dessinerPage(pdf.peintre(), feuille);
    }
}
