#pragma once

#include "documents/blocs_pdf.h"
#include "documents/flux_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class EcrivainPdf;
class QPdfWriter;
class ThemePdf;

// A ticket laid out once, top to bottom at the full width of its printable
// zone, then placed on pages. A roll's page is as long as its content, so
// every piece is measured, on a device of the writer's kind and resolution,
// before the first page exists.
class DispositionRouleau
{
public:
    DispositionRouleau(const ThemePdf &theme, qreal largeur, qreal taille);
    ~DispositionRouleau();
    DispositionRouleau(const DispositionRouleau &) = delete;
    DispositionRouleau &operator=(const DispositionRouleau &) = delete;

    qreal hauteur() const;
    // The page of this content: hauteurFixe when given (A4), else as long
    // as the content and its two margins, in whole points, since the writer
    // rounds a page's size and must not cut the end.
    QSizeF page(qreal largeurPage, std::optional<qreal> hauteurFixe, qreal marge) const;

    void espace(qreal hauteur);
    void blocs(const BlocsPdf &blocs);
    // At the base size plus ecart.
    void centre(const QString &texte, bool gras = false, qreal ecart = 0);
    void trait();
    // The label takes what the value leaves; a value wider than half the
    // width wraps there rather than push the label out.
    void ligne(const QString &libelle, const QString &valeur, bool gras = false);
    void qr(const QString &texte, qreal cote);

    // The print format of such a page: its size exactly, its margins.
    static QPageLayout formatImpression(QSizeF page, qreal marge);

    // Draws every piece from the top of the writer's zone on its current
    // page, going on over new pages when one is full.
    void dessiner(EcrivainPdf &pdf) const;

private:
    // One piece, full width, drawn in the frame it is placed in; an empty
    // trace is blank space.
    struct Morceau
    {
        qreal hauteur;
        FluxPdf::Trace trace;
    };

    const ThemePdf &_theme;
    QBuffer _rien;
    std::unique_ptr<QPdfWriter> _mesure;
    qreal _largeur;
    qreal _taille;
    std::vector<Morceau> _morceaux;
};
