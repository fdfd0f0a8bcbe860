#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QSizeF>

#include <memory>

// Points per millimetre: the PDF's unit against the models' sizes.
inline constexpr qreal pointsParMm = 72.0 / 25.4;
// A4 portrait in points.
inline const QSizeF a4Points(595.28, 841.89);

// A PDF file in memory whose painter works in points from each page's top
// left corner. Every page has its own size; the margins only give zone().
class EcrivainPdf
{
public:
    EcrivainPdf(const QString &titre, QSizeF page, QMarginsF marges = {});
    ~EcrivainPdf();

    QPainter &peintre() { return _peintre; }
    QPaintDevice &appareil() { return *_ecrivain; }
    // The page inside its margins.
    QRectF zone() const;
    QSizeF page() const { return _page; }

    void nouvellePage(QSizeF page, QMarginsF marges = {});
    void nouvellePage() { nouvellePage(_page, _marges); }
    // Ends the file and gives its bytes.
    QByteArray terminer();

private:
    QBuffer _tampon;
    std::unique_ptr<QPdfWriter> _ecrivain;
    QPainter _peintre;
    QSizeF _page;
    QMarginsF _marges;
};
