/*
 * Answers questions about the treasury by querying the local database at each call. Rows are read
 * in the order to be shown, then joined in memory with their names, safes or sessions through
 * NomsCaisses or hashes built for that call. The availability methods start from the set of
 * received tables, so that an empty list can be told from data that never arrived. The database
 * reference is the only state, so the AppDatabase must outlive the object.
 */
#include "tresorerie/tresorerie_generale_service.h"

#include "data/app_database.h"
#include "data/donnees_recues.h"
#include "domain/calcul_monnaie.h"
#include "tresorerie/natures_tresorerie.h"
#include "tresorerie/noms_caisses.h"

#include <QHash>

using namespace natures_tresorerie;

namespace {

// The balances of the active rows, checked against overflow.
template<class Ligne>
qint64 totalActifs(const std::vector<Ligne> &lignes, const QString &quoi)
{
    // Inactive rows add nothing to the total although resume still lists them: active balances of
    // 300 and 200 with an inactive 50 give 500.
    qint64 total = 0;
    for (const Ligne &ligne : lignes)
        if (ligne.statut() == actif)
            total = CalculMonnaie::somme(total, ligne.soldeMineur(), quoi);
    return total;
}

} // namespace

qint64 ResumeTresorerie::total() const
{
    const QString quoi = QStringLiteral("le total de la trésorerie");
    // Both additions go through the checked sum, since totals that each fit may overflow once
    // added together.
    return CalculMonnaie::somme(CalculMonnaie::somme(totalCoffres, totalGuichets, quoi), totalComptes, quoi);
}

TresorerieGenerale::TresorerieGenerale(AppDatabase &db)
    : _db(db)
{
}

ResumeTresorerie TresorerieGenerale::resume()
{
    const auto &tCoffres = _db.coffresLocaux();
    const auto &tGuichets = _db.guichetsLocaux();
    const auto &tComptes = _db.comptesTresorerieLocaux();
    const auto coffres = _db.selectionner(tCoffres, {.ordre = {tCoffres.nom().croissant()}});
    const auto guichets = _db.selectionner(tGuichets, {.ordre = {tGuichets.nom().croissant()}});

    ResumeTresorerie resume;
    // Accounts are read straight into the result, grouped by type and then by name. Safes and
    // counters go through separate lists because the counters must be nested under their safes.
    resume.comptes = _db.selectionner(tComptes, {.ordre = {tComptes.type().croissant(), tComptes.nom().croissant()}});
    // Maps a safe's uuid to its position in resume.coffres. The positions stay right because
    // nothing is removed or reordered afterwards, so the name order of the query must be settled
    // before this point.
    QHash<QString, size_t> rangs;
    for (const CoffreLocal &coffre : coffres) {
        rangs.insert(coffre.uuid(), resume.coffres.size());
        resume.coffres.push_back({coffre, {}});
    }
    for (const GuichetLocal &guichet : guichets) {
        // A counter whose safe is not found appears under none of them, yet totalGuichets still
        // counts it when it is active, because that total is taken from the flat list.
        const auto rang = rangs.constFind(guichet.coffreUuid().value_or(QString()));
        if (rang != rangs.cend())
            resume.coffres[*rang].guichets.push_back(guichet);
    }
    resume.totalCoffres = totalActifs(coffres, QStringLiteral("le total des coffres"));
    resume.totalGuichets = totalActifs(guichets, QStringLiteral("le total des guichets"));
    resume.totalComptes = totalActifs(resume.comptes, QStringLiteral("le total des comptes"));
    return resume;
}

std::vector<OperationAValider> TresorerieGenerale::operationsEnAttente()
{
    const auto &table = _db.operationsTresorerieAttenteLocales();
    // Unlike journal and versements, this query sets no limit, so no waiting request is cut off.
    const auto lignes = _db.selectionner(table, {.condition = table.statut().egal(QString(enAttente)),
                                                 .ordre = {table.creeLe().decroissant()}});
    const NomsCaisses noms = NomsCaisses::lire(_db);
    std::vector<OperationAValider> resultat;
    resultat.reserve(lignes.size());
    for (const auto &operation : lignes) {
        // A request names a safe or an account only: any other nature looks
        // among the accounts.
        const QString nature = operation.nature() == coffre ? QString(coffre) : QString(compte);
        resultat.push_back({noms.nom(nature, operation.caisseUuid()), operation});
    }
    return resultat;
}

std::vector<MouvementTresorerieLocal> TresorerieGenerale::journal(const QString &nature, const QString &uuid)
{
    const auto &table = _db.mouvementsTresorerieLocaux();
    // The nature is matched along with the uuid, so a caller that passes the wrong nature gets an
    // empty list rather than an error.
    return _db.selectionner(table, {.condition = table.nature().egal(nature) && table.caisseUuid().egal(uuid),
                                    .ordre = {table.creeLe().decroissant()},
                                    .limite = limiteListes});
}

std::vector<VersementEnregistre> TresorerieGenerale::versements()
{
    const auto &table = _db.versementsLocaux();
    const auto lignes = _db.selectionner(table, {.ordre = {table.creeLe().decroissant()}, .limite = limiteListes});
    const NomsCaisses noms = NomsCaisses::lire(_db);

    // Only the sessions named by the listed remittances are gathered, so that a single query
    // fetches them all. A session that received several remittances appears here several times,
    // which does no harm in a membership test.
    std::vector<QString> uuidsSessions;
    for (const VersementLocal &versement : lignes)
        if (versement.sessionUuid())
            uuidsSessions.push_back(*versement.sessionUuid());
    QHash<QString, SessionSociete> sessions;
    // When no remittance names a session, the second query is not made at all.
    if (!uuidsSessions.empty()) {
        const auto &tSessions = _db.sessionsSocieteLocales();
        for (SessionSociete &session : _db.selectionner(tSessions, {.condition = tSessions.uuid().dans(uuidsSessions)}))
            sessions.insert(session.uuid(), std::move(session));
    }

    std::vector<VersementEnregistre> resultat;
    resultat.reserve(lignes.size());
    for (const VersementLocal &versement : lignes) {
        VersementEnregistre enregistre{.destination = noms.nom(versement.destinationType(), versement.destinationUuid()),
                                       .versement = versement};
        // A remittance with no session, or whose session is not on the workstation, is still
        // listed; its cashier and shop simply stay unset.
        const auto session = sessions.constFind(versement.sessionUuid().value_or(QString()));
        if (session != sessions.cend()) {
            enregistre.caissier = session->caissierNom();
            enregistre.magasin = session->magasinCode();
        }
        resultat.push_back(std::move(enregistre));
    }
    return resultat;
}

ComptaGrandLivre TresorerieGenerale::grandLivre(const QString &compte, const QDate &du, const QDate &au)
{
    return ComptaGrandLivre::lire(_db, _db.ecrituresComptablesLocales(), compte, du, au);
}

std::vector<CompteComptable> TresorerieGenerale::comptesComptables()
{
    // GROUP BY leaves one row per account. When entries of the same account carry different
    // labels, MAX keeps the last in text order: between "Caisse" and "Caisse principale" it keeps
    // the second.
    const auto lignes = _db.requeteSql(
        QStringLiteral("SELECT compte, MAX(compte_libelle) lib FROM %1 GROUP BY compte ORDER BY compte")
            .arg(guillemetsSql(_db.ecrituresComptablesLocales().nomSql())));
    std::vector<CompteComptable> comptes;
    comptes.reserve(lignes.size());
    for (const LigneResultat &ligne : lignes) {
        // A value that is not text, such as the NULL given by an account with no label, yields a
        // null pointer here and becomes an empty string below.
        const auto *libelle = std::get_if<QString>(ligne.valeur(QStringLiteral("lib")));
        const auto *numero = std::get_if<QString>(ligne.valeur(QStringLiteral("compte")));
        comptes.push_back({numero ? *numero : QString(), libelle ? *libelle : QString()});
    }
    return comptes;
}

bool TresorerieGenerale::tresorerieDisponible()
{
    const QSet<QString> recues = _tablesRecues();
    const QString coffres = QStringLiteral("coffres_forts");
    const QString comptes = QStringLiteral("comptes_tresorerie");
    // With neither table received, the answer is no without looking at the histories.
    if (!recues.contains(coffres) && !recues.contains(comptes))
        return false;
    // Either history loaded is enough: a group may receive the accounts alone.
    return historiqueCharge(_db, coffres) || historiqueCharge(_db, comptes);
}

bool TresorerieGenerale::versementsDisponibles()
{
    return tableDisponible(_db, _tablesRecues(), QStringLiteral("versements"));
}

bool TresorerieGenerale::comptabiliteDisponible()
{
    return tableDisponible(_db, _tablesRecues(), QStringLiteral("compta_ecritures"));
}

std::optional<QDateTime> TresorerieGenerale::misAJourLe()
{
    return derniereSynchro(_db);
}

QSet<QString> TresorerieGenerale::_tablesRecues()
{
    // Asked again at each call and not kept in the object, so tables that arrive with a later
    // synchronisation are taken into account.
    return tablesRecues(_db);
}
