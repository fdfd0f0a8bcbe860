/*
 * Loads the server's history tables page by page into the local database, and empties the local
 * copies of those the session may no longer read. executer aligns first, then walks
 * tablesHistorique, asking for each readable and unfinished table from its saved position. Each
 * page goes through lirePage and appliquerLigne, and its rows are stored in the same transaction
 * as the new position, so an interrupted load resumes where it stopped. The list of readable
 * tables, the positions and the end marks all live in the database's state entries, which
 * GestionAvancee also reads.
 */
#include "sync/historique_synchro.h"

#include "data/app_database.h"
#include "sync/appliquer_societe.h"
#include "data/donnees_exception.h"
#include "data/donnees_serveur.h"
#include "domain/monnaie_de_base.h"
#include "domain/nombre_decimal.h"
#include "sync/position_serveur.h"

#include <array>

namespace {

// Ties a server table to the local table that receives it. Several server tables may share one
// local table, and nature then tells their rows apart.
struct TableHistorique
{
    const char *serveur;
    const char *locale;
    // The rows of the local table that come from this server table; none: all.
    const char *nature = nullptr;
};

// In the order of loading.
constexpr std::array<TableHistorique, 21> tablesHistorique{{
    {"coffres_forts", "coffres_locaux"},
    {"guichets", "guichets_locaux"},
    {"comptes_tresorerie", "comptes_tresorerie_locaux"},
    {"sessions_caisse", "sessions_societe_locales"},
    {"ventes", "ventes_societe_locales"},
    {"vente_lignes", "vente_lignes_societe_locales"},
    {"vente_paiements", "vente_paiements_societe_locaux"},
    {"vente_reductions", "vente_reductions_societe_locales"},
    {"versements", "versements_locaux"},
    {"mouvements_coffre", "mouvements_tresorerie_locaux", "coffre"},
    {"mouvements_guichet", "mouvements_tresorerie_locaux", "guichet"},
    {"mouvements_compte", "mouvements_tresorerie_locaux", "compte"},
    {"operations_coffre_en_attente", "operations_tresorerie_attente_locales", "coffre"},
    {"operations_compte_en_attente", "operations_tresorerie_attente_locales", "compte"},
    {"compta_ecritures", "ecritures_comptables_locales"},
    {"mandats_inventaire", "mandats_inventaire_locaux"},
    {"commandes_clients", "commandes_clients_locales"},
    {"stock_magasins", "stocks_magasins_locaux"},
    {"contextes_vente", "contextes_vente_locaux"},
    {"categories_tarifaires_client", "categories_tarifaires_locales"},
    {"regles_prix", "regles_prix_locales"},
}};

// The order in which the alignment empties the tables: sales before the
// sessions they belong to, the per-nature movements and requests last.
constexpr std::array<const char *, 21> ordreAlignement{
    "ventes",
    "vente_lignes",
    "vente_paiements",
    "vente_reductions",
    "sessions_caisse",
    "coffres_forts",
    "guichets",
    "comptes_tresorerie",
    "versements",
    "compta_ecritures",
    "mandats_inventaire",
    "commandes_clients",
    "stock_magasins",
    "contextes_vente",
    "categories_tarifaires_client",
    "regles_prix",
    "mouvements_coffre",
    "mouvements_guichet",
    "mouvements_compte",
    "operations_coffre_en_attente",
    "operations_compte_en_attente",
};

// Compares the text of the names, not their pointers. There is no result for an unknown name: each
// entry of ordreAlignement must also be in tablesHistorique, or the behaviour is undefined.
const TableHistorique &table(const char *serveur)
{
    for (const TableHistorique &t : tablesHistorique)
        if (qstrcmp(t.serveur, serveur) == 0)
            return t;
    Q_UNREACHABLE();
}

// The entry holds "ok" once the last page is stored and is emptied by aligner.
// GestionAvancee::stockParMagasinDisponible spells out this key for stock_magasins, so a change of
// prefix must be made there too.
QString cleFin(const QString &table)
{
    return QStringLiteral("historique.") + table;
}

// For "ventes" this gives "historique.ventes.apres", the position to send with the next request.
QString clePosition(const QString &table)
{
    return cleFin(table) + QStringLiteral(".apres");
}

[[noreturn]] void pageIllisible(const QString &table, const QString &raison)
{
    // Both texts go in through a single arg call, so a "%1" or "%2" inside the table name or the
    // reason is not replaced in its turn.
    throw DonneesException(DonneesServeur::codeRefus,
                           QStringLiteral("Page d'historique illisible (%1) : %2").arg(table, raison));
}

// The defaults describe an empty page that ends its table.
struct PageHistorique
{
    Json lignes = Json::array();
    qint64 apres = 0;
    bool derniere = true;
};

// A missing or null field keeps its default, while one of the wrong type throws. Nothing is
// written here, so an unreadable page leaves the rows and the position as they were.
PageHistorique lirePage(const QString &table, const Json &reponse, qint64 positionEnvoyee)
{
    PageHistorique page;
    // Without "apres" in the reply the position stays where it was, which executer takes as no
    // progress if more pages are announced.
    page.apres = positionEnvoyee;
    if (const auto lignes = reponse.find("lignes"); lignes != reponse.end() && !lignes->is_null()) {
        if (!lignes->is_array())
            pageIllisible(table, QStringLiteral("\"lignes\" n'est pas une liste."));
        page.lignes = *lignes;
    }
    if (const auto apres = reponse.find("apres"); apres != reponse.end() && !apres->is_null()) {
        if (!apres->is_number())
            pageIllisible(table, QStringLiteral("\"apres\" n'est pas un nombre."));
        const std::optional<qint64> position = positionServeur(*apres);
        if (!position)
            pageIllisible(table, QStringLiteral("\"apres\" ne tient pas sur 64 bits (%1).")
                                     .arg(QString::fromStdString(apres->dump())));
        page.apres = *position;
    }
    const auto suite = reponse.find("a_suite");
    // Only a JSON true announces another page; an absent key, null or the text "true" ends the
    // table.
    page.derniere = suite == reponse.end() || *suite != true;
    return page;
}

// Runs inside the page's transaction and checks the shape of the row before anything of it is
// applied.
void appliquerLigne(AppDatabase &base, const ConversionsServeur &conversions, const QString &table, const Json &ligne)
{
    if (!ligne.is_object())
        pageIllisible(table, QStringLiteral("une ligne n'est pas un objet."));
    const auto uuid = ligne.find("uuid");
    const auto donnees = ligne.find("data");
    if (uuid == ligne.end() || !uuid->is_string())
        pageIllisible(table, QStringLiteral("une ligne n'a pas de \"uuid\"."));
    if (donnees == ligne.end() || !donnees->is_object())
        pageIllisible(table, QStringLiteral("une ligne n'a pas de \"data\"."));
    appliquerEnregistrementSociete(base, conversions, table, QString::fromStdString(uuid->get<std::string>()), false,
                                   *donnees);
}

} // namespace

HistoriqueSynchro::HistoriqueSynchro(ApiOrvantis &clientApi, AppDatabase &baseDonnees, int taillePage, Garde garde)
    : _clientApi(clientApi)
    , _baseDonnees(baseDonnees)
    , _taillePage(taillePage)
    , _garde(std::move(garde))
{ }

QCoro::Task<qint64> HistoriqueSynchro::executer()
{
    aligner();
    const QSet<QString> lisibles = _lisibles();
    // Built once for the whole run, so the rows of all its pages share the same number of decimals
    // and the same current time.
    const ConversionsServeur conversions{.decimal = &NombreDecimal::depuisServeur,
                                         .decimalesBase = monnaieDeBase(_baseDonnees, _baseDonnees.societesLocales(),
                                                                        _baseDonnees.devisesLocales())
                                                              .decimales(),
                                         .maintenant = QDateTime::currentDateTimeUtc()};
    qint64 compte = 0;
    for (const TableHistorique &t : tablesHistorique) {
        const QString nom = QString::fromLatin1(t.serveur);
        // An empty list of readable tables makes every table skip here, so nothing is loaded until
        // the list is known. A finished table is not asked for again unless aligner has cleared
        // its mark.
        if (!lisibles.contains(nom) || _baseDonnees.lireEtat(cleFin(nom)) == QStringLiteral("ok"))
            continue;
        // A table never begun has no entry, and the empty text converts to 0, the start of the
        // history.
        qint64 position = _baseDonnees.lireEtat(clePosition(nom)).value_or(QString()).toLongLong();
        for (;;) {
            const Query query{{QStringLiteral("table"), nom},
                              {QStringLiteral("apres"), QString::number(position)},
                              {QStringLiteral("limit"), QString::number(_taillePage)}};
            Json reponse;
            try {
                reponse = co_await _garde(
                    _clientApi.appeler(QStringLiteral("GET"), QStringLiteral("/sync/historique"), std::nullopt, query));
            } catch (const ApiException &erreur) {
                // A 403 leaves this table without a word in the journal and goes on to the next
                // one. Its end mark stays unset, so the next run asks again if the table is still
                // listed as readable.
                const int statut = erreur.statut();
                if (statut == 403)
                    break;
                // Any other failure ends the whole run; the pages already stored keep their
                // positions, and the next run continues from them.
                if (statut != 404 && statut != 405 && statut != 422)
                    throw;
                // This server keeps no history of that table: the others may still load.
                _baseDonnees.journaliser(QStringLiteral("Historique indisponible sur ce serveur (%1).").arg(nom));
                break;
            }
            const PageHistorique page = lirePage(nom, reponse, position);
            // The rows, the position and the end mark go together: a position saved without its
            // rows would skip them for good. From position 0, a page answering "apres" 500 saves
            // 500, and the next request starts there.
            _baseDonnees.transaction([&] {
                for (const Json &ligne : page.lignes)
                    appliquerLigne(_baseDonnees, conversions, nom, ligne);
                _baseDonnees.ecrireEtat(clePosition(nom), QString::number(page.apres));
                if (page.derniere)
                    _baseDonnees.ecrireEtat(cleFin(nom), QStringLiteral("ok"));
            });
            compte += static_cast<qint64>(page.lignes.size());
            if (page.derniere)
                break;
            // Checked after the page is stored, so its rows are kept, but no end mark is written
            // and a later run asks from the same position again.
            if (page.apres == position) {
                // Asking again would bring the same page for ever.
                _baseDonnees.journaliser(
                    QStringLiteral("Historique de %1 arrêté : le serveur annonce une suite sans avancer (%2).")
                        .arg(nom)
                        .arg(position),
                    QStringLiteral("erreur"));
                break;
            }
            position = page.apres;
        }
    }
    if (compte > 0)
        _baseDonnees.journaliser(QStringLiteral("Historique de consultation chargé (%1 enregistrements).").arg(compte));
    co_return compte;
}

// Each table missing from the readable list loses its local rows and its loading state in one
// transaction. Were the state kept, a table that becomes readable again would pass for loaded
// while being empty.
void HistoriqueSynchro::aligner()
{
    const QSet<QString> lisibles = _lisibles();
    // An empty or missing list says nothing of the rights: it empties nothing.
    if (lisibles.isEmpty())
        return;
    _baseDonnees.transaction([&] {
        for (const char *serveur : ordreAlignement) {
            const QString nom = QString::fromLatin1(serveur);
            if (lisibles.contains(nom))
                continue;
            const TableHistorique &t = table(serveur);
            const QString locale = QString::fromLatin1(t.locale);
            // A shared local table loses only the rows of this nature: without
            // "mouvements_guichet", the "guichet" movements go and those of "coffre" and "compte"
            // stay.
            if (t.nature)
                _baseDonnees.executerSql(QStringLiteral("DELETE FROM %1 WHERE nature = ?").arg(locale),
                                         {ValeurSql(QString::fromLatin1(t.nature))}, {locale});
            else
                _baseDonnees.executerSql(QStringLiteral("DELETE FROM ") + locale, {}, {locale});
            // An empty mark is not "ok", and position 0 makes the next load start from the
            // beginning.
            _baseDonnees.ecrireEtat(cleFin(nom), QString());
            _baseDonnees.ecrireEtat(clePosition(nom), QStringLiteral("0"));
        }
    });
}

// Gives the same empty set for a missing entry, unreadable JSON and an empty list, so the callers
// cannot tell these cases apart.
QSet<QString> HistoriqueSynchro::_lisibles()
{
    const QString texte = _baseDonnees.lireEtat(QStringLiteral("tables_pull")).value_or(QString());
    if (texte.isEmpty())
        return {};
    const Json liste = Json::parse(texte.toStdString(), nullptr, false);
    if (!liste.is_array())
        return {};
    QSet<QString> lisibles;
    // An element that is not a string is kept as its JSON text, since get<std::string>() would
    // throw on it: 12 becomes "12", which matches no table name.
    for (const Json &element : liste)
        lisibles.insert(element.is_string() ? QString::fromStdString(element.get<std::string>())
                                            : QString::fromStdString(element.dump()));
    return lisibles;
}
