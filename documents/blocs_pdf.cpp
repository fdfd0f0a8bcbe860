/*
 * Measures and draws the stacked text and image blocks of a printout. Texts are laid out by
 * Paragraphe and images sized by tailleImage, for measuring and drawing alike, which is what makes
 * the announced heights match the drawn ones. That holds only when both are given the same width,
 * theme and kind of device. A change to spacing or sizing must therefore be made in hauteurBloc
 * and dessinerBlocs together.
 */
#include "documents/blocs_pdf.h"

#include "documents/theme_pdf.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// The lines of a paragraph laid out at the origin, cut at lignesMax.
struct Paragraphe
{
    // QTextLayout does not break a line at '\n', hence the replacement by the Unicode line
    // separator.
    Paragraphe(const TextePdf &texte, const ThemePdf &theme, qreal largeur, QPaintDevice *appareil)
        : disposition(QString(texte.texte).replace(QLatin1Char('\n'), QChar::LineSeparator),
                      theme.police(texte.taille, texte.gras), appareil)
    {
        QTextOption option(texte.alignement);
        // Breaks between words where it can, and inside a word that is wider than the line, so no
        // text runs past the width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        disposition.setTextOption(option);
        disposition.setCacheEnabled(true);
        disposition.beginLayout();
        for (;;) {
            // Tested before the next line is created, so a line beyond the maximum adds nothing to
            // the height or the width.
            if (texte.lignesMax > 0 && disposition.lineCount() == texte.lignesMax)
                break;
            QTextLine ligne = disposition.createLine();
            if (!ligne.isValid())
                break;
            ligne.setLineWidth(largeur);
            // The position uses the height gathered so far, before this line's own is added.
            ligne.setPosition(QPointF(0, hauteur));
            // height() rounds up to whole units, too coarse at 72 dpi.
            hauteur += ligne.ascent() + ligne.descent();
            largeurUtile = std::max(largeurUtile, ligne.naturalTextWidth());
        }
        disposition.endLayout();
    }

    QTextLayout disposition;
    qreal hauteur = 0;
    qreal largeurUtile = 0;
};

QSizeF tailleImage(const ImagePdf &image, qreal largeur)
{
    // Also keeps the ratio below from dividing by zero.
    if (image.image.isNull() || image.image.height() == 0)
        return {0, 0};
    const qreal ratio = qreal(image.image.width()) / image.image.height();
    QSizeF taille(image.hauteur * ratio, image.hauteur);
    // A 400 × 100 image at height 44 is 176 wide; in a width of 100 it becomes 100 × 25.
    if (taille.width() > largeur)
        taille = QSizeF(largeur, largeur / ratio);
    return taille;
}

qreal decalage(Qt::Alignment alignement, qreal libre)
{
    if (alignement & Qt::AlignRight)
        return libre;
    if (alignement & Qt::AlignHCenter)
        return libre / 2;
    return 0;
}

} // namespace

qreal hauteurBloc(const BlocPdf &bloc, const ThemePdf &theme, qreal largeur, QPaintDevice &appareil)
{
    // The spaces before and after belong to texts only; an image counts for its own height.
    if (const auto *texte = std::get_if<TextePdf>(&bloc))
        return texte->espaceAvant + Paragraphe(*texte, theme, largeur, &appareil).hauteur + texte->espaceApres;
    return tailleImage(std::get<ImagePdf>(bloc), largeur).height();
}

qreal hauteurBlocs(const BlocsPdf &blocs, const ThemePdf &theme, qreal largeur, QPaintDevice &appareil)
{
    qreal hauteur = 0;
    for (const BlocPdf &bloc : blocs)
        hauteur += hauteurBloc(bloc, theme, largeur, appareil);
    return hauteur;
}

qreal largeurNaturelle(const TextePdf &texte, const ThemePdf &theme, QPaintDevice &appareil)
{
    // Wide enough for any printed line, well inside QTextLayout's fixed-point range.
    constexpr qreal sansCoupure = 1e6;
    // Line breaks in the text still split it, and lignesMax still applies: lines cut by it do not
    // count.
    return Paragraphe(texte, theme, sansCoupure, &appareil).largeurUtile;
}

qreal dessinerBlocs(QPainter &peintre, const BlocsPdf &blocs, const ThemePdf &theme, const QRectF &zone)
{
    // Only the top, left and width of zone are used: blocks that need more height go on below it.
    qreal y = zone.top();
    for (const BlocPdf &bloc : blocs) {
        if (const auto *texte = std::get_if<TextePdf>(&bloc)) {
            y += texte->espaceAvant;
            Paragraphe paragraphe(*texte, theme, zone.width(), peintre.device());
            // The pen is restored after each text, so a block's colour does not leak into the
            // caller's drawing.
            peintre.save();
            peintre.setPen(texte->couleur);
            paragraphe.disposition.draw(&peintre, QPointF(zone.left(), y));
            peintre.restore();
            y += paragraphe.hauteur + texte->espaceApres;
            continue;
        }
        const auto &image = std::get<ImagePdf>(bloc);
        const QSizeF taille = tailleImage(image, zone.width());
        const QRectF cible(zone.left() + decalage(image.alignement, zone.width() - taille.width()), y, taille.width(),
                           taille.height());
        peintre.drawImage(cible, image.image);
        y += taille.height();
    }
    return y - zone.top();
}
