#include "ui/resto/etats_table.h"

#include "data/resto/resto_tables_etats.h"
#include "src/theme/orvantis_theme.h"

namespace etats_table {

namespace {

using Etats = RestoTablesEtats;

struct Etat
{
    QLatin1String code;
    const char *libelle;
    QRgb couleur;
};

constexpr Etat etats[] = {
    {Etats::libre, "Libre", couleurs::vert},
    {Etats::occupee, "Occupée", 0xFFEF6C00},
    {Etats::enPreparation, "En préparation", 0xFFF4511E},
    {Etats::prete, "Prête", 0xFF0D47A1},
    {Etats::partiellementServie, "Partiellement servie", 0xFF00897B},
    {Etats::servie, "Servie", 0xFF3949AB},
    {Etats::aEncaisser, "À encaisser", 0xFF8E24AA},
    {Etats::reservee, "Réservée", 0xFF6D4C41},
    {Etats::inactive, "Inactive", couleurs::gris},
    {Etats::fusionnee, "Fusionnée", couleurs::gris},
};

const Etat *trouver(const QString &statut)
{
    for (const Etat &etat : etats) {
        if (statut == etat.code)
            return &etat;
    }
    return nullptr;
}

} // namespace

QString libelle(const QString &statut)
{
    const Etat *etat = trouver(statut);
    return etat ? QString::fromUtf8(etat->libelle) : statut;
}

QColor couleur(const QString &statut)
{
    const Etat *etat = trouver(statut);
    return QColor(etat ? etat->couleur : couleurs::gris);
}

} // namespace etats_table
