/*
 * Shows a PDF held in memory as a continuous column of pages fitted to the width. The page layout
 * received with it is only stored, for callers to read back through format().
 */
#include "ui/commun/apercu_pdf.h"

#include "ui/commun/pdf_en_memoire.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

// The fields are initialised in the order the header declares them, whatever the order of this
// list, so moving _vue after _document there would reverse their deletion.
ApercuPdf::ApercuPdf(QByteArray octets, QPageLayout format, QWidget *parent)
    : QWidget(parent)
    , _format(std::move(format))
    // Made first so that it is deleted first, before the document it shows.
    , _vue(new QPdfView(this))
    , _document(ouvrirPdf(octets, this))
{
    _vue->setObjectName(QStringLiteral("pagesPdf"));
    _vue->setPageMode(QPdfView::PageMode::MultiPage);
    _vue->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    _vue->setDocument(_document);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_vue);
}

int ApercuPdf::nombrePages() const
{
    return _document->pageCount();
}
