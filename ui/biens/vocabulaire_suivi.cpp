/*
 * Gives the labels, colours and icons for the kinds and statuses of property follow-up lines.
 * Lookups go through constant maps, and a key they lack is shown as it is, in orange for a status.
 * The colours come from the contract vocabulary, so both sets of pages use the same shades.
 */
#include "ui/biens/vocabulaire_suivi.h"

#include "socle/widgets/icones.h"
#include "ui/biens/vocabulaire_contrats.h"


#include <map>

namespace vocabulaire_suivi {

QString libelleGenre(const QString &genre)
{
    static const std::map<QString, QString> libelles{{QStringLiteral("maintenance"), QStringLiteral("Maintenance")},
                                                     {QStringLiteral("depense"), QStringLiteral("Dépense")},
                                                     {QStringLiteral("visite"), QStringLiteral("Visite")}};
    const auto trouve = libelles.find(genre);
    return trouve == libelles.end() ? genre : trouve->second;
}

namespace {

// The key is not repeated here, since the map holding these values is indexed by it.
struct Statut
{
    QString libelle;
    QRgb couleur;
};

// One table serves the statuses of all kinds, so a given key has the same label and colour
// whatever the kind of line.
const std::map<QString, Statut> &statuts()
{
    using namespace vocabulaire_contrats;
    static const std::map<QString, Statut> table{
        {QStringLiteral("ouverte"), {QStringLiteral("Ouverte"), orange}},
        {QStringLiteral("en_cours"), {QStringLiteral("En cours"), bleu}},
        {QStringLiteral("terminee"), {QStringLiteral("Terminée"), vert}},
        {QStringLiteral("annulee"), {QStringLiteral("Annulée"), gris}},
        {QStringLiteral("planifiee"), {QStringLiteral("Planifiée"), orange}},
        {QStringLiteral("effectuee"), {QStringLiteral("Effectuée"), vert}},
        {QStringLiteral("enregistree"), {QStringLiteral("Enregistrée"), orange}},
    };
    return table;
}

} // namespace

QString libelleStatut(const QString &statut)
{
    // find and end must refer to the same map, which holds because statuts() returns one static
    // table.
    const auto trouve = statuts().find(statut);
    return trouve == statuts().end() ? statut : trouve->second.libelle;
}

QColor couleurStatut(const QString &statut)
{
    const auto trouve = statuts().find(statut);
    return QColor::fromRgba(trouve == statuts().end() ? vocabulaire_contrats::orange : trouve->second.couleur);
}

QPixmap iconeGenre(const QString &genre, int taille, QColor couleur)
{
    if (genre == QLatin1String("depense"))
        return icones::dessin(icones::Forme::paiements, taille, couleur);
    if (genre == QLatin1String("visite"))
        return icones::dessin(icones::Forme::horloge, taille, couleur);
    // Maintenance has no test of its own: it shares this icon with any unknown kind.
    return icones::dessin(icones::Forme::reglages, taille, couleur);
}

} // namespace vocabulaire_suivi
