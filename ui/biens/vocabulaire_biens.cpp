/*
 * Turns the type and status keys of a property into labels, colours and drawings. One status table
 * feeds the labels, the colours and the list of keys, and one table of tracing functions feeds the
 * type icons. badge combines the two, drawing the type in the colour of the status. Unknown keys
 * are accepted throughout and fall back to the key itself, grey or a box.
 */
#include "ui/biens/vocabulaire_biens.h"

#include "biens/biens_service.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace vocabulaire_biens {

namespace {

// One status: the key as stored, the text shown and the colour shared by its label and badge.
struct Statut
{
    QString cle;
    QString libelle;
    QRgb couleur;
};

// The rented and sold colours are the property pages' own.
const std::vector<Statut> &tableStatuts()
{
    // Built once and kept for the life of the program, so the pointers statutDe returns into it
    // stay valid. The order matters, as statuts() repeats it.
    static const std::vector<Statut> table = {
        {QStringLiteral("disponible"), QStringLiteral("Disponible"), couleurs::vert},
        {QStringLiteral("loue"), QStringLiteral("Loué"), couleurs::etat::bleu},
        {QStringLiteral("vendu"), QStringLiteral("Vendu"), couleurs::etat::violet},
        {QStringLiteral("indisponible"), QStringLiteral("Indisponible"), couleurs::gris},
    };
    return table;
}

// Returns null for an unknown key and leaves the fallback to the caller.
const Statut *statutDe(const QString &cle)
{
    for (const Statut &statut : tableStatuts()) {
        if (statut.cle == cle)
            return &statut;
    }
    return nullptr;
}

// The tracing functions share one grid, with coordinates between 2 and 22, and set neither pen nor
// brush: size and colour are given to icones::dessinTrace.
void immeuble(QPainter &p)
{
    p.drawRect(QRectF(5, 3, 14, 18));
    // Three floors of two windows, at heights 7, 11 and 15.
    for (qreal y : {7.0, 11.0, 15.0}) {
        p.drawLine(QPointF(8.5, y), QPointF(10.5, y));
        p.drawLine(QPointF(13.5, y), QPointF(15.5, y));
    }
}

void porte(QPainter &p)
{
    // The frame is left open at the bottom, and the wider ground line closes it.
    p.drawPolyline(QPolygonF({QPointF(6, 21), QPointF(6, 3), QPointF(18, 3), QPointF(18, 21)}));
    p.drawLine(QPointF(3, 21), QPointF(21, 21));
    p.drawPoint(QPointF(15, 12));
}

void maison(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(12, 3), QPointF(21, 11)}));
    p.drawPolyline(QPolygonF({QPointF(5.5, 9), QPointF(5.5, 21), QPointF(18.5, 21), QPointF(18.5, 9)}));
    p.drawRect(QRectF(10, 14, 4, 7));
}

void paysage(QPainter &p)
{
    // drawPolyline does not close a shape, so the first point is repeated at the end.
    p.drawPolyline(QPolygonF({QPointF(2, 19), QPointF(9, 9), QPointF(14, 15), QPointF(17, 12), QPointF(22, 19),
                              QPointF(2, 19)}));
    p.drawEllipse(QPointF(17, 6), 2, 2);
}

void boutique(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(5, 3), QPointF(19, 3), QPointF(21, 9), QPointF(3, 9)}));
    p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(5, 21), QPointF(19, 21), QPointF(19, 9)}));
    p.drawRect(QRectF(9.5, 14, 5, 7));
}

void serviette(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(9, 7), QPointF(9, 4), QPointF(15, 4), QPointF(15, 7)}));
    p.drawLine(QPointF(3, 12.5), QPointF(21, 12.5));
}

void voiture(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(3, 16), QPointF(3, 12), QPointF(6, 6.5), QPointF(18, 6.5), QPointF(21, 12),
                              QPointF(21, 16), QPointF(3, 16)}));
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    // The wheels span heights 15.5 to 19.5 and so overlap the bottom of the body, which lies at
    // 16.
    p.drawEllipse(QPointF(7.5, 17.5), 2, 2);
    p.drawEllipse(QPointF(16.5, 17.5), 2, 2);
}

void outils(QPainter &p)
{
    p.drawLine(QPointF(4, 20), QPointF(14, 10));
    // Qt counts arc angles in sixteenths of a degree, and a negative span runs clockwise: from 200
    // degrees, 250 degrees back to -50.
    p.drawArc(QRectF(12, 3, 9, 9), 200 * 16, -250 * 16);
    p.drawLine(QPointF(20, 20), QPointF(9, 9));
    p.drawRect(QRectF(4, 4, 5, 5));
}

void chaise(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(7, 3), QPointF(7, 21)}));
    p.drawPolyline(QPolygonF({QPointF(7, 13), QPointF(17, 13), QPointF(17, 21)}));
    p.drawLine(QPointF(7, 3), QPointF(11, 3));
}

void boite(QPainter &p)
{
    p.drawRect(QRectF(3, 8, 18, 13));
    p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6, 3), QPointF(18, 3), QPointF(21, 8)}));
    p.drawLine(QPointF(10, 12), QPointF(14, 12));
}

// Looks the key up in order and falls back to the box, which is also how "autre" gets its drawing,
// as it has no entry.
std::function<void(QPainter &)> traceDe(const QString &cle)
{
    static const std::vector<std::pair<QString, void (*)(QPainter &)>> traces = {
        {QStringLiteral("immeuble"), immeuble},   {QStringLiteral("appartement"), porte},
        {QStringLiteral("villa"), maison},        {QStringLiteral("terrain"), paysage},
        {QStringLiteral("boutique"), boutique},   {QStringLiteral("bureau"), serviette},
        {QStringLiteral("vehicule"), voiture},    {QStringLiteral("materiel"), outils},
        {QStringLiteral("mobilier"), chaise},
    };
    for (const auto &[type, trace] : traces) {
        if (type == cle)
            return trace;
    }
    return boite;
}

} // namespace

QString libelleType(const QString &cle)
{
    for (const TypeBien &type : BiensService::typesBien()) {
        if (type.cle == cle)
            return type.libelle;
    }
    return cle;
}

// Derived once from the status table, so a status added there appears here too, in the same
// position.
const std::vector<QString> &statuts()
{
    static const std::vector<QString> cles = [] {
        std::vector<QString> resultat;
        for (const Statut &statut : tableStatuts())
            resultat.push_back(statut.cle);
        return resultat;
    }();
    return cles;
}

QString libelleStatut(const QString &statut)
{
    const Statut *trouve = statutDe(statut);
    return trouve ? trouve->libelle : statut;
}

QColor couleurStatut(const QString &statut)
{
    const Statut *trouve = statutDe(statut);
    return QColor::fromRgba(trouve ? trouve->couleur : couleurs::gris);
}

QPixmap iconeType(const QString &cle, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, traceDe(cle));
}

// Paints a square, transparent image of the given logical size: a pale disc first, then the type
// icon centred over it.
QPixmap badge(const QString &type, const QString &statut, int taille)
{
    const QColor couleur = couleurStatut(statut);
    const qreal ratio = 2;
    // The pixmap holds twice the pixels for sharp high-density display: a size of 40 gives 80 by
    // 80 pixels, still painted in 40 units because of the device pixel ratio.
    QPixmap image(QSize(taille, taille) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fond = couleur;
    // Only the copy used for the ground is made translucent; the icon keeps the full colour.
    fond.setAlphaF(0.13F);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawEllipse(QRectF(0, 0, taille, taille));
    // The icon takes three fifths of the badge, rounded down: 42 gives 25. Dividing the margin by
    // 2.0 keeps the half unit, 8.5 here, so the icon stays centred.
    const int cote = taille * 3 / 5;
    p.drawPixmap(QPointF((taille - cote) / 2.0, (taille - cote) / 2.0), iconeType(type, cote, couleur));
    return image;
}

} // namespace vocabulaire_biens
