/*
 * Builds a PDF in which each page carries one full-width black band, placed one band height lower
 * than on the page before.
 */
#include "tests/ui/documents/pdf_essai.h"

QByteArray pdfEnBandes(int pages, QSizeF taille)
{
    EcrivainPdf ecrivain(QStringLiteral("Essai"), taille);
    const qreal bande = taille.height() / pages;
    for (int page = 0; page < pages; ++page) {
        // The writer already starts on a first page, so a new one is asked for only between pages.
        if (page > 0)
            ecrivain.nouvellePage();
        ecrivain.peintre().fillRect(QRectF(0, page * bande, taille.width(), bande), Qt::black);
    }
    return ecrivain.terminer();
}
