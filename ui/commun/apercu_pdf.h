#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QWidget>

class QPdfDocument;
class QPdfView;

// The pages of a PDF built once, one under the other, as they will print on
// format (its size and orientation are fixed here). Bytes that are no
// readable PDF are a PdfException.
class ApercuPdf : public QWidget
{
    Q_OBJECT

public:
    ApercuPdf(QByteArray octets, QPageLayout format, QWidget *parent = nullptr);

    int nombrePages() const;
    const QPageLayout &format() const { return _format; }

private:
    QPageLayout _format;
    QPdfView *_vue;
    QPdfDocument *_document;
};
