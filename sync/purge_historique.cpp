#include "sync/purge_historique.h"

#include "data/app_database.h"
#include "data/connexion.h"
#include "data/description_table.h"
#include "data/limite_historique.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

constexpr int moisConserves = 12;

// Enough for the pages a whole lot writes, read before its lock; taken only
// as they are read, and gone with the connection.
constexpr int cacheKio = 64 * 1024;

// Each statement of a step deletes rows of its table among the rows its
// subquery selects; the subqueries of a step are the same text, so they pick
// the same rows, and the last statement deletes those rows themselves.
struct Instruction
{
    QString table;
    QString condition;
    int ResultatPurge::*compte;

    QString suppression() const { return QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, condition); }
    QString lecture() const { return QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, condition); }
};

// What the deletion of an instruction's rows will read: the rows, then each
// index's entries of them, which it removes from pages far apart (a random
// key's index is read nowhere else). Read before the lock, the deletion
// finds them in the connection's cache.
std::vector<QString> lecturesPrealables(Connexion &connexion, const Instruction &instruction)
{
    std::vector<QString> lectures = {instruction.lecture()};
    const auto index = connexion.requete(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE partial = 0"),
                                         {instruction.table});
    for (const LigneResultat &ligne : index) {
        const QString nom = std::get<QString>(ligne.valeurs().at(0));
        QStringList colonnes;
        for (const LigneResultat &colonne :
             connexion.requete(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {nom})) {
            // An index on an expression: none of the purged tables has one.
            if (estNul(colonne.valeurs().at(0))) {
                colonnes.clear();
                break;
            }
            colonnes << guillemetsSql(std::get<QString>(colonne.valeurs().at(0)));
        }
        if (colonnes.isEmpty())
            continue;
        // A join, not a row value IN: SQLite seeks such an IN on the first
        // column only, which walks every confirmed outflow for mvt_attente.
        QStringList egalites;
        for (const QString &colonne : colonnes)
            egalites << QStringLiteral("t.%1 = cibles.%1").arg(colonne);
        lectures.push_back(QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM %2 WHERE %3) AS cibles "
                                          "JOIN %2 AS t INDEXED BY %4 ON %5")
                               .arg(colonnes.join(QStringLiteral(", ")), instruction.table, instruction.condition,
                                    guillemetsSql(nom), egalites.join(QStringLiteral(" AND "))));
    }
    return lectures;
}

QString lotDeVentes()
{
    return QStringLiteral("(SELECT uuid FROM ventes_societe_locales WHERE vendu_le < ?1 LIMIT ?2)");
}

Instruction detailDeVente(const QString &table)
{
    return {table, QStringLiteral("vente_uuid IN ") + lotDeVentes(), &ResultatPurge::ventes};
}

// The rows of a table that satisfy the condition, at most a step of them.
Instruction parRowid(const QString &table, const QString &condition, int ResultatPurge::*compte)
{
    return {table, QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE %2 LIMIT ?2)").arg(table, condition), compte};
}

// The rows of the next step of a kind, from the last one's time under the
// lock; a quick step's time says little of the next rows: at most twice as
// many.
int lotSuivant(int lotEtape, std::chrono::steady_clock::duration tenu)
{
    using P = PurgeHistorique;
    const int plafond = std::min(P::lot, 2 * lotEtape);
    if (tenu * plafond <= P::dureeVisee * lotEtape)
        return plafond;
    return std::max(P::lotMinimum, int(lotEtape * std::chrono::nanoseconds(P::dureeVisee) / tenu));
}

} // namespace

struct PurgeHistorique::Sorte
{
    std::vector<Instruction> instructions;
    bool limiteTexte = false;
};

const std::vector<PurgeHistorique::Sorte> &PurgeHistorique::sortes()
{
    const QString lotOperations =
        QStringLiteral("(SELECT op_uuid FROM outbox_ops WHERE etat = 'confirme' AND termine_le < ?1 LIMIT ?2)");
    static const std::vector<Sorte> liste = {
        {{detailDeVente(QStringLiteral("vente_lignes_societe_locales")),
          detailDeVente(QStringLiteral("vente_paiements_societe_locaux")),
          detailDeVente(QStringLiteral("vente_reductions_societe_locales")),
          {QStringLiteral("ventes_societe_locales"), QStringLiteral("uuid IN ") + lotDeVentes(),
           &ResultatPurge::ventes}}},
        {{parRowid(QStringLiteral("sessions_societe_locales"), QStringLiteral("ouverte_le < ?1 AND statut <> 'ouverte'"),
                   &ResultatPurge::sessions)}},
        {{parRowid(QStringLiteral("mouvements_tresorerie_locaux"), QStringLiteral("cree_le < ?1"),
                   &ResultatPurge::tresorerie)}},
        {{parRowid(QStringLiteral("versements_locaux"), QStringLiteral("cree_le < ?1"), &ResultatPurge::tresorerie)}},
        {{parRowid(QStringLiteral("operations_tresorerie_attente_locales"),
                   QStringLiteral("cree_le < ?1 AND statut <> 'en_attente'"), &ResultatPurge::tresorerie)}},
        // An entry the server sent without a date holds the empty text, which
        // sorts before every date: it is not old, only undated.
        {{parRowid(QStringLiteral("ecritures_comptables_locales"),
                   QStringLiteral("date_ecriture > '' AND date_ecriture < ?1"), &ResultatPurge::compta)},
         true},
        // By the time the server confirmed them: an operation that waited
        // long for the network is kept as long as one confirmed on the day.
        // A refused operation also sets its outflows' flag, hence the state.
        // The operations lead: the flag alone would walk every confirmed
        // outflow of the file.
        {{{QStringLiteral("mouvements_stock_locaux"),
           QStringLiteral("op_uuid IN %1 AND +confirme = 1").arg(lotOperations), &ResultatPurge::sortiesStock},
          {QStringLiteral("outbox_ops"), QStringLiteral("op_uuid IN ") + lotOperations, &ResultatPurge::operations}}},
    };
    return liste;
}

PurgeHistorique::PurgeHistorique(Connexion &connexion, const QDateTime &maintenant, Chrono chrono)
    : _connexion(connexion)
    , _chrono(std::move(chrono))
{
    const QDateTime limite = limiteHistorique(maintenant);
    _limiteSecondes = limite.toSecsSinceEpoch();
    _limiteCompta = QStringLiteral("%1-01-01").arg(limite.date().year(), 4, 10, QLatin1Char('0'));
    // The log goes back into the file between the steps, not at one of
    // their commits, where it would hold the write lock.
    _connexion.executer(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    // A step's commit is not synced: the sync would hold the lock, and a
    // power cut that takes a step back only leaves its rows to the next
    // purge. The checkpoint after each step syncs the log, as a sale's
    // commit does.
    _connexion.executer(QStringLiteral("PRAGMA synchronous = NORMAL"));
    _connexion.executer(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKio));
    for (const Sorte &sorte : sortes()) {
        std::vector<QString> lectures;
        for (const Instruction &instruction : sorte.instructions)
            std::ranges::move(lecturesPrealables(_connexion, instruction), std::back_inserter(lectures));
        _lectures.push_back(std::move(lectures));
    }
}

bool PurgeHistorique::etape()
{
    if (_sorte >= sortes().size())
        return false;
    const Sorte &sorte = sortes()[_sorte];
    const int lotEtape = _lot;
    const ArgumentsSql arguments{sorte.limiteTexte ? ValeurSql(_limiteCompta) : ValeurSql(_limiteSecondes),
                                 qint64(lotEtape)};
    // Read first, without the lock: the pages far apart come from the disk
    // while a sale may still commit, and the deletions find them in memory.
    for (const QString &lecture : _lectures[_sorte])
        _connexion.requete(lecture, arguments);
    _connexion.prendreLignes();
    std::vector<int> supprimees;
    const qint64 luesAvant = _connexion.pagesLues();
    _connexion.commencerEcriture();
    // Held from here: the wait for a sale's commit before it is not.
    const auto debut = _chrono();
    try {
        for (const Instruction &instruction : sorte.instructions)
            supprimees.push_back(_connexion.executer(instruction.suppression(), arguments));
        _connexion.executer(QStringLiteral("COMMIT"));
    } catch (...) {
        if (_connexion.enTransaction())
            _connexion.executer(QStringLiteral("ROLLBACK"));
        throw;
    }
    _verrouTenu = _chrono() - debut;
    _pagesLuesSousVerrou = _connexion.pagesLues() - luesAvant;
    _lot = lotSuivant(lotEtape, _verrouTenu);
    _connexion.requete(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));

    const auto [lignes, completes] = _connexion.prendreLignes();
    _ecritures.lignes.unir(lignes);
    for (size_t i = 0; i < supprimees.size(); ++i) {
        if (supprimees[i] == 0)
            continue;
        const QString &table = sorte.instructions[i].table;
        _ecritures.tables.insert(table);
        if (!completes)
            _ecritures.lignes.marquerInconnues(table);
        _resultat.*sorte.instructions[i].compte += supprimees[i];
    }
    if (supprimees.back() < lotEtape) {
        ++_sorte;
        _lot = lotMinimum;
    }
    return true;
}

QString PurgeHistorique::ligneJournal(const ResultatPurge &resultat)
{
    return QStringLiteral("Historique ancien retiré de cet appareil (%1 enregistrements de plus de %2 mois).")
        .arg(resultat.total())
        .arg(moisConserves);
}

ResultatPurge purgerHistoriqueSociete(AppDatabase &base, const QDateTime &maintenant)
{
    const auto connexion = base.ouvreurEntretien()();
    PurgeHistorique purge(*connexion, maintenant);
    while (purge.etape())
        base.signalerEcritures(purge.prendreEcritures());
    if (purge.resultat().total() > 0)
        base.journaliser(PurgeHistorique::ligneJournal(purge.resultat()));
    return purge.resultat();
}
