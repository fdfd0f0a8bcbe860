/*
 * Encodes a text as an EAN-13, Code 128 or QR symbol with the zint library and paints it as black
 * rectangles scaled to a given zone. dessinerCodeBarres gets the symbol from encoder, which throws
 * a PdfException when zint cannot produce one. The two checks on a code's content stand apart:
 * drawing does not call them, so a caller that wants to avoid the exception uses them beforehand.
 */
#include "documents/code_barres.h"

#include "documents/pdf_exception.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace {

// Lets unique_ptr free the symbol through zint's own function, including when encoder throws.
struct SupprimerSymbole
{
    void operator()(zint_symbol *symbole) const { ZBarcode_Delete(symbole); }
};
using Symbole = std::unique_ptr<zint_symbol, SupprimerSymbole>;

int symbologie(TypeCodeBarres type)
{
    switch (type) {
    case TypeCodeBarres::ean13:
        return BARCODE_EANX;
    case TypeCodeBarres::code128:
        return BARCODE_CODE128;
    case TypeCodeBarres::qr:
    case TypeCodeBarres::aucun:
        break;
    }
    // Reached by `aucun` as well as `qr`, but dessinerCodeBarres returns before encoding when
    // there is no code to draw.
    return BARCODE_QRCODE;
}

Symbole encoder(TypeCodeBarres type, const QString &code)
{
    Symbole symbole(ZBarcode_Create());
    if (!symbole)
        throw PdfException(QStringLiteral("code_barres_impossible"), QStringLiteral("Mémoire insuffisante."));
    symbole->symbology = symbologie(type);
    symbole->show_hrt = 0;
    symbole->input_mode = UNICODE_MODE;
    if (type == TypeCodeBarres::qr)
        symbole->option_1 = 1; // error-correction level L
    else
        symbole->output_options |= BARCODE_QUIET_ZONES; // a frame or a text close by must not stop a scan
    // Zint reads UTF-8 bytes in this mode, and the length passed is in bytes: "é" counts for two.
    const QByteArray octets = code.toUtf8();
    const int resultat =
        ZBarcode_Encode(symbole.get(), reinterpret_cast<const unsigned char *>(octets.constData()), int(octets.size()));
    // Results below ZINT_ERROR are success or mere warnings, and the symbol is still usable.
    if (resultat < ZINT_ERROR)
        ZBarcode_Buffer_Vector(symbole.get(), 0);
    // The sizes must be positive because the drawing divides by them.
    if (resultat >= ZINT_ERROR || !symbole->vector || symbole->vector->width <= 0 || symbole->vector->height <= 0)
        throw PdfException(QStringLiteral("code_barres_impossible"),
                           QStringLiteral("Code-barres impossible pour \"%1\" : %2")
                               .arg(code, QString::fromUtf8(symbole->errtxt)));
    return symbole;
}

} // namespace

bool estEan13Valide(const QString &code)
{
    if (code.size() != 13)
        return false;
    int somme = 0;
    for (int i = 0; i < 13; ++i) {
        const QChar c = code.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (i < 12)
            somme += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // For 1234567890128, the first twelve digits weighted 1, 3, 1, 3… add up to 92, so the check
    // digit is 10 - 2 = 8. The outer modulo turns 10 into 0 when the sum is a multiple of ten.
    return (10 - somme % 10) % 10 == code.at(12).unicode() - '0';
}

bool peutCoderCode128(const QString &code)
{
    // Accepts ASCII only; an empty text passes.
    for (const QChar c : code) {
        if (c.unicode() > 127)
            return false;
    }
    return true;
}

void dessinerCodeBarres(QPainter &peintre, TypeCodeBarres type, const QString &code, const QRectF &zone,
                        Qt::Alignment alignement)
{
    if (type == TypeCodeBarres::aucun || zone.isEmpty())
        return;
    // Owns the vector read below, so it must live until the loop ends.
    const Symbole symbole = encoder(type, code);
    const zint_vector &vecteur = *symbole->vector;
    QRectF cible = zone;
    if (type == TypeCodeBarres::qr) {
        // A QR code must stay square: in a 100 × 40 zone it is 40 wide, leaving 60 free, and
        // starts at 30 when centred. The other types are stretched over the whole zone and ignore
        // the alignment.
        const qreal cote = std::min(zone.width(), zone.height());
        const qreal libre = zone.width() - cote;
        const qreal gauche = alignement & Qt::AlignLeft ? 0 : alignement & Qt::AlignRight ? libre : libre / 2;
        cible = QRectF(zone.left() + gauche, zone.top() + (zone.height() - cote) / 2, cote, cote);
    }
    const qreal echelleX = cible.width() / vecteur.width;
    const qreal echelleY = cible.height() / vecteur.height;
    peintre.save();
    // Smoothing would blur the edges between bars and spaces that a scanner relies on.
    peintre.setRenderHint(QPainter::Antialiasing, false);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(Qt::black);
    for (const zint_vector_rect *rectangle = vecteur.rectangles; rectangle; rectangle = rectangle->next) {
        if (rectangle->colour > 0 && rectangle->colour != 7)
            continue; // background colours: only the black modules are drawn
        peintre.drawRect(QRectF(cible.left() + rectangle->x * echelleX, cible.top() + rectangle->y * echelleY,
                                rectangle->width * echelleX, rectangle->height * echelleY));
    }
    peintre.restore();
}
