/*
 * Turns a stored status code into a small coloured label. The constructor takes its text and
 * colour from two functions that share one lookup in a fixed table, so a caller can also use
 * either without building a widget. A code the table lacks is shown as stored, in grey.
 */
#include "ui/stocks/pastille_statut.h"

#include "src/theme/orvantis_theme.h"

namespace {

struct Statut
{
    QLatin1StringView code;
    const char *libelle;
    QRgb couleur;
};

constexpr Statut statuts[] = {
    {QLatin1StringView("encours"), "En cours", couleurs::gris},
    {QLatin1StringView("valide"), "Validée", couleurs::vert},
    {QLatin1StringView("encoursbl"), "Livraison en cours", couleurs::gris},
    {QLatin1StringView("livree"), "Livrée", couleurs::vert},
    {QLatin1StringView("annuler"), "Annulé", couleurs::rouge},
    {QLatin1StringView("ac"), "Actif", couleurs::vert},
    {QLatin1StringView("desc"), "Désactivé", couleurs::rouge},
};

// Returns a pointer into the static table, valid for the whole run, or null for an unknown code.
// The match is exact and case-sensitive: "valide" is found, "Valide" gives null.
const Statut *trouver(const QString &statut)
{
    for (const Statut &connu : statuts) {
        if (statut == connu.code)
            return &connu;
    }
    return nullptr;
}

} // namespace

QString PastilleStatut::libelle(const QString &statut)
{
    const Statut *connu = trouver(statut);
    // The labels hold accents, so they are decoded as UTF-8 rather than Latin-1.
    return connu ? QString::fromUtf8(connu->libelle) : statut;
}

QColor PastilleStatut::couleur(const QString &statut)
{
    const Statut *connu = trouver(statut);
    return QColor(connu ? connu->couleur : couleurs::gris);
}

PastilleStatut::PastilleStatut(const QString &statut, QWidget *parent)
    : QLabel(libelle(statut), parent)
{
    const QColor teinte = couleur(statut);
    setObjectName(QStringLiteral("pastilleStatut"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    // 12 % of the colour behind the label.
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, 31); border-radius: 10px;"
                                 " padding: 2px 10px; font-size: 11px; font-weight: 600; }")
                      .arg(teinte.name())
                      .arg(teinte.red())
                      .arg(teinte.green())
                      .arg(teinte.blue()));
}
