/*
 * Builds the cash journal by merging the company's tables with the workstation's own. Three
 * temporary views do the merging and take the company's row when both sides hold the same uuid;
 * the queries below read those views. sessions() creates them, lists the sessions and applies the
 * approved corrections, and both journees() and brouillard() start from its result. The two
 * methods that total cash by session query the views directly after calling preparer(), which must
 * have run on the connection before any of these queries. Only sales whose status is valide are
 * counted.
 */
#include "caisse/brouillard_service.h"

#include "data/app_database.h"
#include "data/caisse/caisse_regularisations.h"
#include "data/donnees_recues.h"
#include "domain/calcul_monnaie.h"
#include "domain/moyens_paiement.h"

#include <QSet>

#include <algorithm>

namespace {

// The cut-off of the company-history purge, midnight UTC of the same date
// twelve months ago. A local row the server confirmed and older than this has
// left the company's copy, or will at the next purge: taken from the local
// tables it would come back once the purge removed it.
const QString limitePurge = QStringLiteral("CAST(strftime('%s', 'now', 'start of day', '-12 months') AS INTEGER)");

// A sale is the server's once its operation is confirmed, or gone: the purge
// deletes confirmed operations only, past the same limit as the sale itself.
//
// A session confirmed by the server is one whose opening operation it
// answered. An open session is never purged, so it always stays. The uuids
// read from the payloads leave out the nulls, which would make the test
// unknown for every session.
const QString vueSessions = QStringLiteral(
    "CREATE TEMP VIEW IF NOT EXISTS rb_sessions AS "
    "SELECT uuid, magasin_code AS magasin, caissier_nom AS caissier, ouverte_le, fermee_le, statut, "
    "fond_initial_mineur AS fond, declare_mineur AS declare, attendu_mineur AS attendu, ecart_mineur AS ecart "
    "FROM sessions_societe_locales "
    "UNION ALL "
    "SELECT l.uuid, l.magasin_code, NULL, l.ouverte_le, l.fermee_le, l.statut, l.fond_initial_mineur, "
    "l.declare_mineur, l.attendu_mineur, l.ecart_mineur "
    "FROM sessions_caisse_locales l "
    "WHERE l.uuid NOT IN (SELECT uuid FROM sessions_societe_locales) "
    "AND NOT (l.statut <> 'ouverte' AND l.ouverte_le < %1 AND l.uuid IN ("
    "SELECT confirmee FROM (SELECT CASE WHEN json_valid(payload) THEN json_extract(payload, '$.uuid') END "
    "AS confirmee FROM outbox_ops WHERE type = 'session.ouvrir' AND etat = 'confirme') "
    "WHERE confirmee IS NOT NULL))")
                               .arg(limitePurge);

// A local sale is added when the company's copy lacks its uuid, unless it is older than the limit
// and no unconfirmed operation remains for it. A sale made fourteen months ago is thus left out
// once its operation is confirmed or gone, but stays while that operation is still waiting. A
// recent sale stays in either case.
const QString vueVentes = QStringLiteral(
    "CREATE TEMP VIEW IF NOT EXISTS rb_ventes AS "
    "SELECT uuid, numero, session_uuid, vendu_le AS quand, total_mineur AS total, statut "
    "FROM ventes_societe_locales "
    "UNION ALL "
    "SELECT v.uuid, v.numero, v.session_uuid, v.vendu_le, v.total_mineur, v.statut "
    "FROM ventes_locales v "
    "WHERE v.uuid NOT IN (SELECT uuid FROM ventes_societe_locales) "
    "AND NOT (v.vendu_le < %1 AND NOT EXISTS ("
    "SELECT 1 FROM outbox_ops o WHERE o.op_uuid = v.op_uuid AND o.etat <> 'confirme'))")
                             .arg(limitePurge);

// A sale's payments come from where the sale itself comes from: the company's
// copy may hold payments whose sale has not arrived yet, and counting them
// beside the local ones would count the sale twice. ordre keeps each sale's
// payments in the order they were stored.
const QString vuePaiements = QStringLiteral(
    "CREATE TEMP VIEW IF NOT EXISTS rb_paiements AS "
    "SELECT vente_uuid, moyen_code AS moyen, montant_mineur AS montant, rowid AS ordre "
    "FROM vente_paiements_societe_locaux "
    "WHERE vente_uuid IN (SELECT uuid FROM ventes_societe_locales) "
    "UNION ALL "
    "SELECT vente_uuid, moyen_code, montant_mineur, rowid "
    "FROM vente_paiements_locaux "
    "WHERE vente_uuid NOT IN (SELECT uuid FROM ventes_societe_locales)");

// The limit applies before the sales are counted, so that only the listed
// sessions are; their sales are counted in one pass through the sessions'
// index, not once per session over the whole merged view.
const QString requeteSessions = QStringLiteral(
    "WITH s AS MATERIALIZED (SELECT * FROM rb_sessions ORDER BY ouverte_le DESC, uuid LIMIT ?), "
    "c AS (SELECT session_uuid, COUNT(*) AS nb, SUM(total) AS ca FROM rb_ventes "
    "WHERE statut = 'valide' AND session_uuid IN (SELECT uuid FROM s) GROUP BY session_uuid) "
    "SELECT s.uuid, s.magasin, s.caissier, s.ouverte_le, s.fermee_le, s.statut, s.fond, s.declare, s.attendu, "
    "s.ecart, COALESCE(c.nb, 0) AS nb, COALESCE(c.ca, 0) AS ca "
    "FROM s LEFT JOIN c ON c.session_uuid = s.uuid "
    "ORDER BY s.ouverte_le DESC, s.uuid");

// The uuid settles the order of sales made in the same second, so the listing is stable from one
// call to the next.
const QString requeteVentes = QStringLiteral("SELECT uuid, numero, quand, total FROM rb_ventes "
                                             "WHERE session_uuid = ? AND statut = 'valide' ORDER BY quand, uuid");

// The join keeps the payments of valid sales only. Rows of different sales may be interleaved, but
// a sale's payments all come from one table, so ordre still ranks them correctly once grouped by
// sale.
const QString requetePaiements =
    QStringLiteral("SELECT p.vente_uuid, p.moyen, p.montant FROM rb_paiements p "
                   "JOIN rb_ventes v ON v.uuid = p.vente_uuid "
                   "WHERE v.session_uuid = ? AND v.statut = 'valide' ORDER BY p.ordre");

// especesDesSessions replaces the IS NOT NULL condition by searching for its exact text, so the
// two must be changed together. The condition leaves out sales without a session, which would
// otherwise form a group of their own.
const QString requeteEspeces = QStringLiteral("SELECT v.session_uuid, SUM(p.montant) AS especes FROM rb_paiements p "
                                              "JOIN rb_ventes v ON v.uuid = p.vente_uuid "
                                              "WHERE p.moyen = ? AND v.statut = 'valide' "
                                              "AND v.session_uuid IS NOT NULL GROUP BY v.session_uuid");

// The name must be a column or alias of the query that produced the row; the assertion reports a
// mismatch in debug builds. The result is a reference, to be used while the row lives.
const ValeurSql &colonne(const LigneResultat &ligne, const char *nom)
{
    const ValeurSql *valeur = ligne.valeur(QLatin1StringView(nom));
    Q_ASSERT_X(valeur, "BrouillardService", nom);
    return *valeur;
}

// Only a text value gives a string; null and numbers give nullopt, and the callers choose their
// own fallback.
std::optional<QString> texte(const ValeurSql &valeur)
{
    if (const auto *texte = std::get_if<QString>(&valeur))
        return *texte;
    return std::nullopt;
}

} // namespace

BrouillardService::BrouillardService(AppDatabase &db)
    : _db(db)
{
}

// Temporary views last as long as the connection, so repeated calls cost little. An existing view
// is kept as it is, even if its text here has changed.
void BrouillardService::preparer()
{
    for (const QString *vue : {&vueSessions, &vueVentes, &vuePaiements})
        _db.executerSql(*vue);
}

// One missing table is enough to answer false, since a journal built without it would be
// incomplete.
bool BrouillardService::disponible()
{
    const QSet<QString> recues = tablesRecues(_db);
    for (const QString &table : {QStringLiteral("sessions_caisse"), QStringLiteral("ventes"),
                                QStringLiteral("vente_paiements")}) {
        if (!tableDisponible(_db, recues, table))
            return false;
    }
    return true;
}

std::optional<QDateTime> BrouillardService::misAJourLe()
{
    return derniereSynchro(_db);
}

std::vector<SessionBrouillard> BrouillardService::sessions(int limite)
{
    preparer();
    // The limit fills the only placeholder of the query. SQLite reads a negative value as no
    // limit, and 0 gives an empty list.
    const auto lignes = _db.requeteSql(requeteSessions, {ValeurSql(qint64(limite))});
    // Approved amounts by session uuid, loaded once for the whole list instead of once per
    // session.
    const QHash<QString, qint64> corrections =
        RegularisationsHistorique::montantsApprouves(_db, _db.regularisationsHistoriqueLocales());

    std::vector<SessionBrouillard> sessions;
    sessions.reserve(lignes.size());
    for (const LigneResultat &ligne : lignes) {
        SessionBrouillard session;
        session.uuid = texte(colonne(ligne, "uuid")).value_or(QString());
        session.magasin = texte(colonne(ligne, "magasin"));
        session.caissier = texte(colonne(ligne, "caissier"));
        session.ouverteLe = _date(colonne(ligne, "ouverte_le")).value_or(QDateTime::currentDateTime());
        session.fermeeLe = _date(colonne(ligne, "fermee_le"));
        session.ouverte = texte(colonne(ligne, "statut")) == QStringLiteral("ouverte");
        session.fondMineur = _i(colonne(ligne, "fond"));
        // Keeps null apart from 0, which _i alone would merge: an amount never declared is not a
        // declaration of zero.
        const auto entier = [&](const char *nom) -> std::optional<qint64> {
            const ValeurSql &valeur = colonne(ligne, nom);
            if (estNul(valeur))
                return std::nullopt;
            return _i(valeur);
        };
        session.declareInitialMineur = entier("declare");
        session.ecartInitialMineur = entier("ecart");
        const auto corrige = corrections.constFind(session.uuid);
        session.corrigee = corrige != corrections.cend();
        // An approved correction replaces the declared amount, while declareInitialMineur keeps
        // the first one.
        session.declareMineur = session.corrigee ? std::optional(*corrige) : session.declareInitialMineur;
        const std::optional<qint64> attendu = entier("attendu");
        const QString ecart = QStringLiteral("l'écart");
        // The stored gap belongs to the first declaration, so a correction needs a new one. With
        // 50000 expected and 48000 declared the gap is -2000; a correction to 49500 brings it to
        // -500. Without an expected amount there is nothing to subtract, and the stored gap is
        // kept.
        session.ecartMineur = session.corrigee && attendu
                                  ? std::optional(CalculMonnaie::difference(*corrige, *attendu, ecart))
                                  : session.ecartInitialMineur;
        session.nbVentes = _i(colonne(ligne, "nb"));
        session.caMineur = _i(colonne(ligne, "ca"));
        sessions.push_back(std::move(session));
    }
    return sessions;
}

// Groups the sessions in one pass. A group is created at its first session, so groups and the
// sessions inside them keep the most recent first order of sessions(), and its default limit
// applies here too.
std::vector<JourneeCaisse> BrouillardService::journees()
{
    std::vector<JourneeCaisse> journees;
    QHash<QString, size_t> rangs;
    for (SessionBrouillard &session : sessions()) {
        // The day is the local one: a session opened at 23:30 UTC falls on the next day on a
        // workstation one hour ahead.
        const QString date = session.ouverteLe.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        // Two stores open on the same day give two groups. A session without a store is keyed by
        // an empty string.
        const QString cle = date + QLatin1Char('|') + session.magasin.value_or(QString());
        const auto rang = rangs.constFind(cle);
        if (rang == rangs.cend()) {
            // Stores the position the new group is about to take, so this must come before the
            // push_back. A position stays valid when the vector grows, unlike a pointer to an
            // element.
            rangs.insert(cle, journees.size());
            journees.push_back({.date = date, .magasin = session.magasin, .sessions = {}});
            journees.back().sessions.push_back(std::move(session));
        } else {
            journees[*rang].sessions.push_back(std::move(session));
        }
    }
    return journees;
}

// Searches the list of sessions(), which also prepares the views and applies the corrections. A
// session beyond the default limit is therefore not found.
std::optional<Brouillard> BrouillardService::brouillard(const QString &sessionUuid)
{
    auto liste = sessions();
    const auto trouvee = std::find_if(liste.begin(), liste.end(),
                                      [&](const SessionBrouillard &session) { return session.uuid == sessionUuid; });
    if (trouvee == liste.end())
        return std::nullopt;

    const ArgumentsSql arguments = {ValeurSql(sessionUuid)};
    QHash<QString, std::vector<PaiementBrouillard>> paiements;
    // Payments are read in one query and grouped by sale first, so the loop over the sales needs
    // no query of its own.
    for (const LigneResultat &ligne : _db.requeteSql(requetePaiements, arguments))
        paiements[texte(colonne(ligne, "vente_uuid")).value_or(QString())].push_back(
            {.montantMineur = _i(colonne(ligne, "montant")),
             .moyen = texte(colonne(ligne, "moyen")).value_or(QString())});

    Brouillard resultat{.session = std::move(*trouvee), .lignes = {}, .especesAttenduesMineur = 0};
    // The expected cash starts from the float and grows with each sale: a float of 20000, one sale
    // paid 5000 in cash and another paid 3000 in cash and 2000 by other means give 28000.
    resultat.especesAttenduesMineur = resultat.session.fondMineur;
    const QString quoi = QStringLiteral("les espèces attendues");
    for (const LigneResultat &ligne : _db.requeteSql(requeteVentes, arguments)) {
        LigneBrouillard vente;
        vente.quand = _date(colonne(ligne, "quand")).value_or(QDateTime::currentDateTime());
        vente.libelle = QStringLiteral("Vente ") + texte(colonne(ligne, "numero")).value_or(QString());
        // A sale without payments gets an empty list and still appears in the journal.
        vente.paiements = paiements.value(texte(colonne(ligne, "uuid")).value_or(QString()));
        for (const PaiementBrouillard &paiement : vente.paiements) {
            if (paiement.moyen == moyens_paiement::especes)
                vente.especesMineur = CalculMonnaie::somme(vente.especesMineur, paiement.montantMineur, quoi);
        }
        vente.totalMineur = _i(colonne(ligne, "total"));
        resultat.especesAttenduesMineur =
            CalculMonnaie::somme(resultat.especesAttenduesMineur, vente.especesMineur, quoi);
        resultat.lignes.push_back(std::move(vente));
    }
    return resultat;
}

QHash<QString, qint64> BrouillardService::especesParSession()
{
    preparer();
    QHash<QString, qint64> parSession;
    for (const LigneResultat &ligne : _db.requeteSql(requeteEspeces, {QString(moyens_paiement::especes)}))
        parSession.insert(texte(colonne(ligne, "session_uuid")).value_or(QString()), _i(colonne(ligne, "especes")));
    return parSession;
}

// An empty list returns at once, without touching the database. A uuid given twice changes
// nothing, since the rows are filtered and grouped, not looked up one by one.
QHash<QString, qint64> BrouillardService::especesDesSessions(const QStringList &sessionUuids)
{
    QHash<QString, qint64> parSession;
    if (sessionUuids.isEmpty())
        return parSession;
    preparer();
    // The payment method comes first because its placeholder precedes those of the IN list. Two
    // sessions give IN (?,?) and three arguments in all.
    ArgumentsSql arguments{QString(moyens_paiement::especes)};
    QStringList marques;
    for (const QString &uuid : sessionUuids) {
        arguments.push_back(uuid);
        marques << QStringLiteral("?");
    }
    // Works on a copy, so the shared query text keeps its original condition for
    // especesParSession.
    const QString sql = QString(requeteEspeces).replace(
        QStringLiteral("AND v.session_uuid IS NOT NULL"),
        QStringLiteral("AND v.session_uuid IN (%1)").arg(marques.join(QLatin1Char(','))));
    for (const LigneResultat &ligne : _db.requeteSql(sql, arguments))
        parSession.insert(texte(colonne(ligne, "session_uuid")).value_or(QString()), _i(colonne(ligne, "especes")));
    return parSession;
}

qint64 BrouillardService::_i(const ValeurSql &valeur)
{
    if (const auto *entier = std::get_if<qint64>(&valeur))
        return *entier;
    if (const auto *reel = std::get_if<double>(&valeur))
        return static_cast<qint64>(*reel);
    return 0;
}

std::optional<QDateTime> BrouillardService::_date(const ValeurSql &valeur)
{
    // Null has to be caught first, since _i would turn it into 0 and so into the start of 1970.
    if (estNul(valeur))
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(_i(valeur));
}
