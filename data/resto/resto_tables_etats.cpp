/*
 * Works out a dining table's next state from its present one, and links tables into merged groups.
 * The state rules only compute a value, with nullopt meaning that nothing changes, and leave the
 * writing to their caller. Merging does write: the link lives in the secondary rows, which hold
 * the main table's uuid, and separating or testing for a main table looks that link up.
 */
#include "data/resto/resto_tables_etats.h"

#include "data/base_de_donnees.h"
#include "data/donnees_exception.h"

#include <initializer_list>

namespace {

bool parmi(const QString &etat, std::initializer_list<QLatin1String> etats)
{
    for (const auto &e : etats) {
        if (etat == e)
            return true;
    }
    return false;
}

[[noreturn]] void refuser(const QString &message)
{
    throw DonneesException(QStringLiteral("donnees_invalides"), message);
}

} // namespace

// Only opening and freeing an order ignore the present state. The other events move a table
// forward from the listed states, so a repeated kitchen send on "en_preparation" gives nullopt and
// cannot pull back a table already "prete".
std::optional<QString> RestoTablesEtats::etatApres(Evenement evenement, const QString &etat)
{
    switch (evenement) {
    case Evenement::commandeOuverte:
        return QString(occupee);
    case Evenement::envoiCuisine:
        return etat == occupee ? std::optional<QString>(enPreparation) : std::nullopt;
    case Evenement::commandePrete:
        return etat == enPreparation ? std::optional<QString>(prete) : std::nullopt;
    case Evenement::articleServi:
        return parmi(etat, {enPreparation, prete}) ? std::optional<QString>(partiellementServie) : std::nullopt;
    case Evenement::toutServi:
        return parmi(etat, {enPreparation, prete, partiellementServie}) ? std::optional<QString>(servie) : std::nullopt;
    case Evenement::commandeLiberee:
        return QString(libre);
    }
    Q_UNREACHABLE();
}

std::optional<QString> RestoTablesEtats::demandeEncaissement(const QString &etat,
                                                             const std::optional<QString> &statutCuisine)
{
    // An absent kitchen state compares unequal to the text, so it gives nullopt even when the
    // table is "servie".
    if (etat == servie && statutCuisine == QString(servie))
        return QString(aEncaisser);
    return std::nullopt;
}

QString RestoTablesEtats::etatDestination(const std::optional<QString> &etatSource)
{
    if (!etatSource || parmi(*etatSource, {libre, inactive}))
        return occupee;
    return *etatSource;
}

// The five states left out are those that kitchen progress and the payment request set.
bool RestoTablesEtats::reglableALaMain(const QString &etat)
{
    return parmi(etat, {libre, occupee, reservee, inactive, fusionnee});
}

TablesRestoLocalesCompanion RestoTablesEtats::changementManuel(const QString &etat)
{
    if (!reglableALaMain(etat))
        refuser(QStringLiteral("L'état « %1 » ne se règle pas à la main.").arg(etat));
    return {.statut = etat};
}

void RestoTablesEtats::fusionner(const TablesRestoLocalesTable &tables, const QString &principaleUuid,
                                 const std::vector<QString> &secondairesUuids)
{
    BaseDeDonnees &base = tables.baseDeDonnees();
    // A refusal throws out of the transaction, so the secondary tables already updated in earlier
    // turns of the loop are rolled back.
    base.transaction([&] {
        if (!tables.trouver(principaleUuid))
            refuser(QStringLiteral("La table principale de la fusion est introuvable."));
        for (const auto &uuid : secondairesUuids) {
            if (uuid == principaleUuid)
                refuser(QStringLiteral("Une table ne peut pas être fusionnée avec elle-même."));
            const auto trouvee = tables.trouver(uuid);
            if (!trouvee)
                refuser(QStringLiteral("Une table à fusionner est introuvable."));
            // The row is read again on each turn, so a uuid listed twice is refused the second
            // time: it is "fusionnee" by then.
            if (trouvee->statut() != libre)
                refuser(QStringLiteral("La table %1 n'est pas libre : elle ne peut pas être fusionnée.")
                            .arg(trouvee->numeroTable()));
            base.mettreAJour(tables, TablesRestoLocalesCompanion{.statut = QString(fusionnee), .fusionneeAvecUuid = principaleUuid},
                             tables.uuid().egal(uuid));
        }
    });
}

int RestoTablesEtats::separer(const TablesRestoLocalesTable &tables, const QString &principaleUuid)
{
    // Rows are chosen by their link, not by their state, and the explicit nullopt clears it. The
    // result is 0 when nothing was merged.
    return tables.baseDeDonnees().mettreAJour(
        tables, TablesRestoLocalesCompanion{.statut = QString(libre), .fusionneeAvecUuid = std::nullopt},
        tables.fusionneeAvecUuid().egal(principaleUuid));
}

bool RestoTablesEtats::estPrincipale(const TablesRestoLocalesTable &tables, const QString &uuid)
{
    // One row is enough to prove that a table is a main one.
    return !tables.baseDeDonnees()
                .selectionner(tables, {.condition = tables.fusionneeAvecUuid().egal(uuid), .limite = 1})
                .empty();
}
