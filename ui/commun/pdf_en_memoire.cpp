#include "ui/commun/pdf_en_memoire.h"

#include "documents/pdf_exception.h"

#include <QBuffer>
#include <QPdfDocument>

#include <memory>

QPdfDocument *ouvrirPdf(const QByteArray &pdf, QObject *parent)
{
    auto document = std::make_unique<QPdfDocument>();
    // The document reads its pages from the buffer as they are asked for.
    auto *tampon = new QBuffer(document.get());
    tampon->setData(pdf);
    tampon->open(QIODevice::ReadOnly);
    document->load(tampon);
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1)
        throw PdfException(QStringLiteral("pdf_illisible"), QStringLiteral("Le PDF est illisible."));
    document->setParent(parent);
    return document.release();
}
