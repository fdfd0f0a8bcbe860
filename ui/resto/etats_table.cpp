/*
 * Turns a table's state code into the label and colour to display. Both public functions look the
 * code up through trouver in one constant array, so a state's label and colour are kept together,
 * and each has its own fallback when nothing matches.
 */
#include "ui/resto/etats_table.h"

#include "data/resto/resto_tables_etats.h"
#include "socle/theme/orvantis_theme.h"

namespace etats_table {

namespace {

using Etats = RestoTablesEtats;

struct Etat
{
    QLatin1String code;
    const char *libelle;
    QRgb couleur;
};

// The labels are UTF-8 bytes, so that the array can be constexpr; libelle must decode them with
// fromUtf8 for the accents to survive.
constexpr Etat etats[] = {
    {Etats::libre, "Libre", couleurs::vert},
    {Etats::occupee, "Occupée", couleurs::etat::orange},
    {Etats::enPreparation, "En préparation", couleurs::etat::orangeVif},
    {Etats::prete, "Prête", couleurs::etat::bleuNuit},
    {Etats::partiellementServie, "Partiellement servie", couleurs::etat::sarcelle},
    {Etats::servie, "Servie", couleurs::etat::indigo},
    {Etats::aEncaisser, "À encaisser", couleurs::etat::violet},
    {Etats::reservee, "Réservée", couleurs::etat::brun},
    {Etats::inactive, "Inactive", couleurs::gris},
    {Etats::fusionnee, "Fusionnée", couleurs::gris},
};

// The comparison is exact, case included. The pointer refers to the constant array and stays
// valid; null means an unknown code.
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
