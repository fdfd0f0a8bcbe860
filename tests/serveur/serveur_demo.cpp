/*
 * Builds a whole demo server around _synchro: the constructor registers the routes, loads the demo
 * data and connects the parts that simulate corrections, transfers, notifications, reserve,
 * budgets and treasury. From then on the work is done by the registered functions. A pushed
 * operation passes from the surApplication callback to the parts in turn, and the rows that come
 * out of it return to _synchro for the pull. _connexion hands out a token that _connecte looks up
 * for the protected routes; the tokens are kept in a file, when one is given, and read back at the
 * next start.
 */
#include "tests/serveur/serveur_demo.h"

#include "rapports/catalogue_rapports.h"
#include "tests/serveur/donnees_demo.h"
#include "tests/serveur/gestion_demo.h"
#include "tests/serveur/historique_demo.h"
#include "tests/serveur/rapports_demo.h"
#include "tests/serveur/referentiels_demo.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <ranges>

namespace {

using Json = nlohmann::ordered_json;

const QString racine = QStringLiteral("/api/v1");

// Nothing when the header is missing or of another scheme. The seven characters removed are
// "Bearer " with its space, so "Bearer abc" gives "abc".
std::optional<QString> jetonDe(const RequeteRecue &requete)
{
    const QByteArray entete = requete.entete("Authorization");
    if (!entete.startsWith("Bearer "))
        return std::nullopt;
    return QString::fromUtf8(entete.sliced(7));
}

std::optional<Json> corpsJson(const RequeteRecue &requete)
{
    // Parsed without exceptions: an unreadable body gives a discarded value. Valid JSON that is
    // not an object, such as a list, is turned down as well, because the callers look up members
    // in it.
    Json corps = Json::parse(requete.corps.cbegin(), requete.corps.cend(), nullptr, false);
    if (corps.is_discarded() || !corps.is_object())
        return std::nullopt;
    return corps;
}

// A missing member and one of another type both give an empty text, so callers test only for
// emptiness.
QString texteSous(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

ReponseEssai refusNonConnecte()
{
    return ReponseEssai::json(401, {{"message", "Session expiree."}});
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order written here:
// _synchro must be declared before the parts that receive its essai(). The lambdas hold this, so
// the server must not be moved once built.
ServeurDemo::ServeurDemo(const QString &versionMinimale, quint16 port, QString fichierJetons)
    : _synchro(ServeurEssai::Mode::http, port)
    , _regularisations(_synchro.essai(), [this](const RequeteRecue &requete) { return _connecte(requete); })
    , _transferts(_synchro.essai(), [this](const RequeteRecue &requete) { return _connecte(requete); })
    , _notifications(_synchro.essai(), [this](const RequeteRecue &requete) { return _connecte(requete); })
    , _reserve(_synchro.essai(), [this](const RequeteRecue &requete) { return _connecte(requete); })
    , _budgets(_synchro.essai(), [this](const RequeteRecue &requete) { return _connecte(requete); })
    , _tresorerie(donnees_demo::tresorerie("coffres_forts"), donnees_demo::tresorerie("comptes_tresorerie"))
    , _motDePasse(QString::fromLatin1(donnees_demo::motDePasse))
    , _fichierJetons(std::move(fichierJetons))
{
    // With no path, no file is opened and the sessions start empty; a file that does not exist yet
    // has the same result.
    if (QFile fichier(_fichierJetons); !_fichierJetons.isEmpty() && fichier.open(QIODevice::ReadOnly)) {
        // One token a line, as _enregistrerJetons writes them. The text after the last line break
        // is empty and must be skipped, or an empty token would count as a session.
        for (const QByteArray &ligne : fichier.readAll().split('\n'))
            if (!ligne.trimmed().isEmpty())
                _jetons.insert(QString::fromLatin1(ligne.trimmed()));
    }
    ServeurEssai &serveur = _synchro.essai();
    // This answer is built once, here, unlike the repondreSelon routes, which run their function
    // for a request.
    serveur.repondre("GET", racine + QStringLiteral("/ping"),
                     ReponseEssai::json(200, {{"version_minimale", versionMinimale.toStdString()},
                                              {"url_mise_a_jour", (adresse() + QStringLiteral("/telechargement"))
                                                                      .toStdString()}}));
    serveur.repondre("GET", racine + QStringLiteral("/mobile/version"),
                     ReponseEssai::json(200, {{"disponible", false}}));
    serveur.repondreSelon("POST", racine + QStringLiteral("/auth/login"),
                          [this](const RequeteRecue &requete) { return _connexion(requete); });
    serveur.repondreSelon("POST", racine + QStringLiteral("/auth/logout"),
                          [this](const RequeteRecue &requete) { return _deconnexion(requete); });
    // The session is checked first and _tickets is read when the request comes, so the list
    // includes the tickets received since the start.
    serveur.repondreSelon("GET", racine + QStringLiteral("/support/tickets"), [this](const RequeteRecue &requete) {
        return _connecte(requete) ? ReponseEssai::json(200, {{"tickets", _tickets}}) : refusNonConnecte();
    });
    serveur.repondreSelon("POST", racine + QStringLiteral("/support/tickets"),
                          [this](const RequeteRecue &requete) { return _nouveauTicket(requete); });
    // The audit journal: a fixed morning of the company.
    serveur.repondreSelon("GET", racine + QStringLiteral("/gestion/audit"), [this](const RequeteRecue &requete) {
        return _connecte(requete) ? ReponseEssai::json(200, donnees_demo::journalAudit()) : refusNonConnecte();
    });
    // The operations and data served by _synchro follow the same session rule as the routes
    // registered here.
    _synchro.exigerAutorisation([this](const RequeteRecue &requete) { return _connecte(requete); });
    _referentiels = donnees_demo::referentiels();
    _synchro.definirReferentiels(_referentiels);
    // Runs for an operation _synchro reports as applied. It uses members filled further down, such
    // as _gestion, which is possible because it only runs once an operation arrives.
    _synchro.surApplication([this](const ServeurSynchro::OperationRecue &operation) {
        appliquerAuxReferentiels(_referentiels, operation.type, operation.payload);
        // Handed over again after the change, so that the next reference answer is given from the
        // updated lists.
        _synchro.definirReferentiels(_referentiels);
        _regularisations.appliquer(operation.type, operation.payload);
        _transferts.appliquer(operation.type, operation.payload);
        _notifications.appliquer(operation.type, operation.payload);
        _budgets.appliquer(operation.type, operation.payload);
        // The treasury returns the rows its change produced; given to _synchro, they reach the
        // workstations by the pull.
        _synchro.ajouterChangements(_tresorerie.appliquer(operation.opUuid, operation.type, operation.payload));
        // The payroll computes the month's payslips when a workstation asks.
        if (operation.type == QLatin1StringView("paie.generer"))
            _synchro.ajouterChangements(
                gestion_demo::bulletins(_gestion, texteSous(operation.payload, "periode")));
        // The tax service of the trial certifies at once; its answer comes by the pull.
        _fne.recevoir(operation.type.toStdString(), operation.payload);
        _synchro.ajouterChangements(_fne.certifier(QStringLiteral("FNE-DEMO")));
        // Called last: whoever listens finds the operation already applied to all the parts above.
        if (_surOperation)
            _surOperation(operation);
    });
    // Each step of a correction comes back to the workstations by the pull.
    _regularisations.surHistorique([this](const Json &ligne) {
        // A list of one change. Its uuid is that of the history row, new for each step, and not
        // that of the correction, so that the steps of one correction stay separate rows.
        _synchro.ajouterChangements(Json::array({{{"table", "regularisations_historique"},
                                                  {"uuid", ligne.at("uuid")},
                                                  {"operation", "upsert"},
                                                  {"data", ligne}}}));
    });
    // Adding a request this way writes no history row; the rows start with the first step taken on
    // it.
    for (const Json &demande : donnees_demo::regularisations())
        _regularisations.ajouter(demande);
    // The stock transfers, their stores and products named as the catalogue does.
    for (const Json &changement : donnees_demo::changements()) {
        // The names come from the same rows the pull delivers, so a transfer shows the store and
        // product names the workstation knows.
        const QString table = texteSous(changement, "table");
        const QString uuid = texteSous(changement, "uuid");
        if (table == QLatin1String("magasins"))
            _transferts.nommerMagasin(uuid, texteSous(changement.at("data"), "nom"));
        else if (table == QLatin1String("produits"))
            _transferts.nommerProduit(uuid, texteSous(changement.at("data"), "libelle"));
    }
    for (const Json &transfert : donnees_demo::transferts() | std::views::reverse)
        _transferts.ajouter(transfert);
    _synchro.sectionInstantane(QStringLiteral("transferts"), [this] { return _transferts.section(); });
    Json changements = donnees_demo::changements();
    // Worked out from the base rows, then appended to them. _gestion keeps its own copy of the
    // added rows only, because the payslips are computed from it later.
    _gestion = gestion_demo::changements(changements);
    changements.insert(changements.end(), _gestion.begin(), _gestion.end());
    _synchro.ajouterChangements(changements);
    std::map<std::string, Json> historiques
        = {{donnees_demo::tableStocks, donnees_demo::stocks()},
           {donnees_demo::tableCommandesClients, donnees_demo::commandesClients()}};
    // The treasury tables go to the history here, from the same source that gave _tresorerie its
    // starting rows in the initialiser list.
    for (const char *table : donnees_demo::tablesTresorerie)
        historiques[table] = donnees_demo::tresorerie(table);
    // The last 30 days of sales, for the sales days, the cash journal and the figures.
    historiques.merge(historique_demo::ventes(changements, QDate::currentDate()));
    // These tables get an empty list instead of being left out. merge above only takes in tables
    // not yet in the map, while this assignment replaces whatever is there, so the order of the
    // steps decides which rows win.
    for (const char *table : donnees_demo::tablesSansLignes)
        historiques[table] = Json::array();
    // Done once the map is complete, so that each table is defined a single time with its final
    // rows.
    for (const auto &[table, lignes] : historiques)
        _synchro.definirHistorique(QString::fromStdString(table), lignes);
    // The reports, from what it serves, as the workstation computes them.
    _rapports = std::make_unique<RapportsDemo>(_referentiels, changements, historiques);
    for (const EntreeRapport &entree : catalogueRapports())
        serveur.repondreSelon("GET", racine + QStringLiteral("/rapports/") + entree.cle,
                              [this, cle = entree.cle](const RequeteRecue &requete) {
                                  // The key is captured by value, since entree no longer exists
                                  // when a request comes. The session is checked before any
                                  // computing.
                                  return _connecte(requete) ? _rapports->reponse(cle, requete) : refusNonConnecte();
                              });
    // The user's notifications and the reserve, read online and in the snapshot.
    _synchro.sectionInstantane(QStringLiteral("notifications"), [this] { return _notifications.reponse(); });
    // The same method answers the online route of the reserve, so the snapshot and the online
    // answer have the same content.
    _synchro.sectionInstantane(QStringLiteral("mes_autorisations"), [this] { return _reserve.miennes(); });
    _synchro.sectionInstantane(QStringLiteral("reserve"), [this] { return _reserve.reserve(); });
    for (const Json &notification : donnees_demo::notifications())
        _notifications.ajouter(notification);
    for (const Json &ligne : donnees_demo::reserve())
        _reserve.ajouterLigne(ligne);
    // Taken by value because the object is changed: "mienne" only tells the server whose
    // authorisation it is and must be read, then removed, before the object is stored, or it would
    // show in the answers. Without it the authorisation belongs to someone else.
    for (Json autorisation : donnees_demo::autorisations()) {
        const bool mienne = autorisation.value("mienne", false);
        autorisation.erase("mienne");
        _reserve.ajouterAutorisation(std::move(autorisation), mienne);
    }

    // The budgets of the year the demo runs in, so that the list opens on them.
    for (const Json &budget : donnees_demo::budgets(QDate::currentDate().year()))
        _budgets.ajouterBudget(QDate::currentDate().year(), budget);
    for (const Json &projet : donnees_demo::projets())
        _budgets.ajouterProjet(projet);
    _budgets.definirRendement(donnees_demo::rendement());
    // Without "annee" the workstation files the budgets under its own year, the one shown here.
    _synchro.sectionInstantane(QStringLiteral("budgets"),
                               [this] { return _budgets.sectionBudgets(QDate::currentDate().year()); });
    _synchro.sectionInstantane(QStringLiteral("projets"), [this] { return _budgets.sectionProjets(); });
}

ReponseEssai ServeurDemo::_connexion(const RequeteRecue &requete)
{
    // An unreadable request gets 422 and wrong credentials 401, so the two cases can be told
    // apart.
    const auto corps = corpsJson(requete);
    if (!corps)
        return ReponseEssai::json(422, {{"message", "Requete invalide."}});
    const QString code = texteSous(*corps, "code_societe");
    // The company code may be left out, but a wrong one is refused. Identifier and password must
    // match exactly, and the answer does not say which of the three failed.
    const bool reconnu = (code.isEmpty() || code == QLatin1StringView(donnees_demo::codeSociete))
                         && texteSous(*corps, "identifiant") == QLatin1StringView(donnees_demo::identifiant)
                         && texteSous(*corps, "password") == _motDePasse;
    if (!reconnu)
        return ReponseEssai::json(401, {{"code", "identifiants_invalides"},
                                        {"message", "Identifiant ou mot de passe incorrect."}});
    // Each sign-in gets a token of its own and leaves the earlier ones valid, so several
    // workstations can be connected at once.
    const QString jeton = QUuid::createUuid().toString(QUuid::WithoutBraces);
    _jetons.insert(jeton);
    // Saved at once rather than at shutdown, so that a server stopped abruptly still knows the
    // session when it starts again.
    _enregistrerJetons();
    return ReponseEssai::json(200, {{"token", jeton.toStdString()},
                                    {"societe", {{"code", donnees_demo::codeSociete}, {"nom", donnees_demo::nomSociete}}},
                                    {"user", donnees_demo::utilisateur()}});
}

ReponseEssai ServeurDemo::_deconnexion(const RequeteRecue &requete)
{
    // The file is rewritten only when the token was known. The answer is 200 in every case, so
    // signing out twice or after a lost session is no error for the workstation.
    if (const auto jeton = jetonDe(requete))
        if (_jetons.remove(*jeton))
            _enregistrerJetons();
    return ReponseEssai::json(200, Json::object());
}

// A new ticket goes first in the list, open; one sent again under its uuid is kept once.
ReponseEssai ServeurDemo::_nouveauTicket(const RequeteRecue &requete)
{
    if (!_connecte(requete))
        return refusNonConnecte();
    const auto corps = corpsJson(requete);
    // "categorie" is not required: when missing, it is stored as an empty text.
    if (!corps || texteSous(*corps, "sujet").isEmpty() || texteSous(*corps, "message").isEmpty())
        return ReponseEssai::json(422, {{"message", "Sujet et message obligatoires."}});
    const std::string uuid = texteSous(*corps, "uuid").toStdString();
    const bool dejaRecu = std::any_of(_tickets.begin(), _tickets.end(),
                                      [&](const Json &ticket) { return ticket.value("uuid", "") == uuid; });
    if (!dejaRecu)
        _tickets.insert(_tickets.begin(), Json{{"uuid", uuid},
                                                {"categorie", texteSous(*corps, "categorie").toStdString()},
                                                {"sujet", texteSous(*corps, "sujet").toStdString()},
                                                {"message", texteSous(*corps, "message").toStdString()},
                                                {"statut", "ouvert"}});
    // A ticket sent again gets the same answer as a new one, so a workstation that missed the
    // first answer can simply repeat it.
    return ReponseEssai::json(200, {{"ok", true}});
}

bool ServeurDemo::_connecte(const RequeteRecue &requete) const
{
    // Looked up at each request, so a token removed by _deconnexion is refused from the next
    // request on.
    const auto jeton = jetonDe(requete);
    return jeton && _jetons.contains(*jeton);
}

void ServeurDemo::_enregistrerJetons() const
{
    // Without a path the sessions live in memory only and end with the server.
    if (_fichierJetons.isEmpty())
        return;
    // A session not kept is only asked for again at the next start.
    QSaveFile fichier(_fichierJetons);
    // QSaveFile writes to a temporary file that replaces the old one at commit, so a failed write
    // leaves the previous sessions in place.
    if (fichier.open(QIODevice::WriteOnly)) {
        // Set before any token is written, so that only the owner can read the file from the
        // start.
        fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The whole set is written each time, which is how a removed token leaves the file.
        for (const QString &jeton : _jetons)
            fichier.write(jeton.toLatin1() + '\n');
    }
    // Also fails when the file could not be opened, so this one test covers both cases. The server
    // goes on with the sessions it has in memory.
    if (!fichier.commit())
        qWarning("serveur_demo: les sessions ne sont pas gardées dans %s", qPrintable(_fichierJetons));
}
