/*
 * Gives a chip its label and colour from one fixed table, then leaves the drawing to Pastille.
 * Both static lookups go through trouver and can be used without building a widget.
 */
#include "ui/commun/pastille_statut.h"

#include "socle/theme/orvantis_theme.h"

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

const Statut *trouver(const QString &statut)
{
    // The match is exact and case-sensitive: "ac" gives Actif in green, while "AC" finds nothing
    // and shows as AC in grey.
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
    // The table holds UTF-8 bytes, so the accent in Validée needs fromUtf8.
    return connu ? QString::fromUtf8(connu->libelle) : statut;
}

QColor PastilleStatut::couleur(const QString &statut)
{
    const Statut *connu = trouver(statut);
    return QColor(connu ? connu->couleur : couleurs::gris);
}

PastilleStatut::PastilleStatut(const QString &statut, QWidget *parent)
    : Pastille(libelle(statut), couleur(statut), parent)
{
    // Replaces the name "pastille" set by the base constructor, so a search by that name does not
    // find this chip.
    setObjectName(QStringLiteral("pastilleStatut"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
}
