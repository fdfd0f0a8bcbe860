/*
 * Looks up the dining room's rows for the use cases, turning a missing or unsuitable one into a
 * refusal thrown before they write. The lookups that give an optional leave the caller to judge
 * absence, while those ending in Existante throw. The snap methods wrap rows as undo entries,
 * which a use case must build from the state before its change. The two writers at the end are
 * meant to run among a use case's own writes, as LignesResto does.
 */
#include "resto/lectures_resto.h"

#include "data/instantane_annulation.h"
#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_reservations_paiements.h"
#include "gestion/contexte_local.h"
#include "resto/refus_resto.h"

#include <QDate>

LecturesResto::LecturesResto(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}

std::optional<TableRestoLocale> LecturesResto::table(const QString &uuid) const
{
    return _db.tablesRestoLocales().trouver(uuid);
}

TableRestoLocale LecturesResto::tableExistante(const QString &uuid) const
{
    auto trouvee = table(uuid);
    if (!trouvee)
        throw refusResto(RefusResto::tableIntrouvable);
    // The optional is a local about to go, so its row is moved out instead of copied.
    return std::move(*trouvee);
}

std::optional<TableRestoLocale> LecturesResto::tableDe(const CommandeRestoLocale &commande) const
{
    // An order that names a table with no row also gives none, so a caller cannot take an empty
    // result to mean take-away.
    return commande.tableUuid() ? table(*commande.tableUuid()) : std::nullopt;
}

std::optional<CommandeRestoLocale> LecturesResto::commande(const QString &uuid) const
{
    return _db.commandesRestoLocales().trouver(uuid);
}

CommandeRestoLocale LecturesResto::commandeExistante(const QString &uuid) const
{
    auto trouvee = commande(uuid);
    if (!trouvee)
        throw refusResto(RefusResto::commandeIntrouvable);
    return std::move(*trouvee);
}

CommandeRestoLigneLocale LecturesResto::ligneExistante(const QString &uuid) const
{
    auto trouvee = _db.commandeRestoLignesLocales().trouver(uuid);
    if (!trouvee)
        throw refusResto(RefusResto::articleIntrouvable);
    return std::move(*trouvee);
}

std::vector<CommandeRestoLigneLocale> LecturesResto::lignes(const QString &commandeUuid) const
{
    const auto &lignes = _db.commandeRestoLignesLocales();
    return _db.selectionner(lignes, {.condition = lignes.commandeUuid().egal(commandeUuid)});
}

std::optional<CommandeRestoLocale> LecturesResto::commandeActiveDeTable(const QString &tableUuid) const
{
    const auto &commandes = _db.commandesRestoLocales();
    // LignesResto opens an order on a table only when this finds nothing, which is why no sort
    // order is needed to choose between several.
    return _db.premier(commandes, {.condition = commandes.tableUuid().egal(tableUuid)
                                       && commandes.statut().dans(std::vector<QString>{
                                           RestoCommandesEtats::encours, RestoCommandesEtats::attente})});
}

std::optional<ReservationLocale> LecturesResto::reservationAVenir(const QString &tableUuid) const
{
    const auto &reservations = _db.reservationsLocales();
    // The dates are YYYY-MM-DD texts, so text order is calendar order.
    const QString aujourdhui = _contexte.maintenant().toLocalTime().date().toString(Qt::ISODate);
    // Only the date is compared with today, so a booking for today still counts once its hour has
    // passed. Sorting by date, then hour, makes the first row the nearest booking.
    return _db.premier(reservations,
                       {.condition = reservations.tableUuid().egal(tableUuid)
                            && reservations.statut().dans(std::vector<QString>{RestoReservationsPaiements::enAttente,
                                                                              RestoReservationsPaiements::confirmee})
                            && reservations.dateReservation().superieurOuEgal(aujourdhui),
                        .ordre = {reservations.dateReservation().croissant(),
                                  reservations.heureReservation().croissant()}});
}

LecturesResto::Json LecturesResto::snapCommande(const QString &commandeUuid) const
{
    // The order is read again here, so this has to run before the write it is meant to undo.
    return InstantaneAnnulation::entree(_db.commandesRestoLocales(), commandeUuid, commande(commandeUuid));
}

LecturesResto::Json LecturesResto::snapTable(const TableRestoLocale &table) const
{
    // Nothing is read again: the entry records the row the caller holds, which must date from
    // before the change.
    return InstantaneAnnulation::entree(_db.tablesRestoLocales(), table.uuid(), std::optional(table));
}

LecturesResto::Json LecturesResto::snapLigne(const CommandeRestoLigneLocale &ligne) const
{
    return InstantaneAnnulation::entree(_db.commandeRestoLignesLocales(), ligne.uuid(), std::optional(ligne));
}

std::vector<LecturesResto::Json> LecturesResto::snapsLigne(const CommandeRestoLigneLocale &ligne,
                                                           const std::optional<TableRestoLocale> &table) const
{
    std::vector<Json> entrees{snapLigne(ligne), snapCommande(ligne.commandeUuid())};
    if (table)
        entrees.push_back(snapTable(*table));
    return entrees;
}

void LecturesResto::exigerModifiable(const CommandeRestoLocale &commande)
{
    // Only "attente" has a refusal of its own; whatever other state is left, paid and cancelled
    // included, is refused as finished.
    if (commande.statut() == RestoCommandesEtats::encours)
        return;
    if (commande.statut() == RestoCommandesEtats::attente)
        throw refusResto(RefusResto::commandeEnAttente);
    throw refusResto(RefusResto::commandeTerminee);
}

void LecturesResto::refuserSiReservee(const QString &tableUuid) const
{
    const auto reservation = reservationAVenir(tableUuid);
    if (!reservation)
        return;
    // A missing name and one made of spaces both become "un client". The stored date is turned
    // round for display: 2031-04-09 reads 09/04/2031.
    const QString client = reservation->nomClient().value_or(QString()).trimmed();
    throw refusResto(
        RefusResto::tableReservee,
        {client.isEmpty() ? QStringLiteral("un client") : client,
         QDate::fromString(reservation->dateReservation(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")),
         reservation->heureReservation()});
}

LecturesResto::Motif LecturesResto::motif(const MotifChoisi &choisi) const
{
    Motif resultat;
    // Without a listed reason, the free text alone counts. When it is blank, no key is set and the
    // text stays empty; this method does not refuse it, so a caller that needs a reason must test
    // the text, as LignesResto::supprimer does.
    if (!choisi.motifUuid) {
        resultat.texte = choisi.libre.value_or(QString()).trimmed();
        if (!resultat.texte.isEmpty())
            resultat.cles["motif"] = resultat.texte.toStdString();
        return resultat;
    }
    const auto trouve = _db.motifsAnnulationLocaux().trouver(*choisi.motifUuid);
    // A reason since made inactive is refused just like an unknown one, so a stale list on screen
    // cannot bring it back.
    if (!trouve || !trouve->actif())
        throw refusResto(RefusResto::motifInconnu);
    resultat.cles["motif_uuid"] = choisi.motifUuid->toStdString();
    // For an ordinary reason the payload carries the uuid alone, and the label is handed back as
    // the text to store.
    if (trouve->code() != QLatin1String("autre")) {
        resultat.texte = trouve->libelle();
        return resultat;
    }
    resultat.texte = choisi.detail.value_or(QString()).trimmed();
    // "autre" says nothing by itself, so a detail of spaces only is refused after trimming.
    if (resultat.texte.isEmpty())
        throw refusResto(RefusResto::precisionRequise);
    resultat.cles["detail"] = resultat.texte.toStdString();
    return resultat;
}

void LecturesResto::ecrireStatutTable(const std::optional<QString> &tableUuid, const QString &statut) const
{
    if (!tableUuid)
        return;
    const auto &tables = _db.tablesRestoLocales();
    _db.mettreAJour(tables, TablesRestoLocalesCompanion{.statut = statut}, tables.uuid().egal(*tableUuid));
}

void LecturesResto::recalculerTotal(const QString &commandeUuid) const
{
    // Call it after the line has been written, within the same operation, or the total would miss
    // that change.
    RestoCommandesEtats::reecrireTotal(_db.commandesRestoLocales(), _db.commandeRestoLignesLocales(), commandeUuid);
}
