/*
 * Answers push, pull, history, reference and snapshot requests from state a test has scripted
 * beforehand. The constructor binds each route to a handler behind the same authorisation check. A
 * push goes through the queued incidents, then a check of the whole batch, and only then through
 * the step that records and applies operations. The pull and history handlers share the helpers
 * that read the limit and assemble a page from rows already kept as JSON text. The setters only
 * change what later requests will find, so a test calls them before the request they are meant
 * for.
 */
#include "tests/serveur/serveur_synchro.h"

#include <algorithm>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

const QString racine = QStringLiteral("/api/v1");
// Used when the request names no limit; a larger limit than limiteMax is cut down to it without an
// error.
constexpr qint64 limiteParDefaut = 500;
constexpr qint64 limiteMax = 1000;

// A null body is replaced by a generic message that quotes the status; any other body, even an
// empty object, is passed through unchanged.
Json corpsOuMessage(Json corps, int statut)
{
    if (!corps.is_null())
        return corps;
    return {{"message", QStringLiteral("Erreur du serveur d'essai (HTTP %1).").arg(statut).toStdString()}};
}

// Takes text that is already JSON, so a page goes out without being parsed and dumped again.
ReponseEssai texteJson(std::string texte)
{
    return {.statut = 200,
            .corps = QByteArray::fromStdString(texte),
            .entetes = {{"Content-Type", "application/json"}}};
}

// Absent: the default; present but no whole number: none.
std::optional<qint64> entierDe(const RequeteRecue &requete, const QString &nom, qint64 defaut)
{
    if (!requete.query.hasQueryItem(nom))
        return defaut;
    bool lu = false;
    const qint64 valeur = requete.query.queryItemValue(nom).toLongLong(&lu);
    // toLongLong fails on "abc", "1.5", an empty value or a number too large for 64 bits, and each
    // of these gives none, not the default.
    return lu ? std::optional(valeur) : std::nullopt;
}

// None for an unreadable limit and for 0 or less; 5000 gives 1000, and no limit at all gives 500.
std::optional<qint64> limiteDe(const RequeteRecue &requete)
{
    const auto limite = entierDe(requete, QStringLiteral("limit"), limiteParDefaut);
    if (!limite || *limite < 1)
        return std::nullopt;
    return std::min(*limite, limiteMax);
}

ReponseEssai curseurInvalide()
{
    return ReponseEssai::json(409, {{"code", "curseur_invalide"}, {"message", "Curseur inconnu du serveur."}});
}

ReponseEssai limiteInvalide()
{
    return ReponseEssai::json(422, {{"message", "Limite invalide."}});
}

// The JSON array of the texts [debut, fin).
std::string tableauDe(const std::vector<std::string> &textes, qint64 debut, qint64 fin)
{
    // Two for the brackets, then each text plus one for its comma. Two texts "{}" reserve 8 for
    // the 7 characters of [{},{}], so the string does not grow while it is filled. The caller must
    // keep debut and fin within the vector, since the indexing is unchecked.
    std::size_t taille = 2;
    for (qint64 i = debut; i < fin; ++i)
        taille += textes[std::size_t(i)].size() + 1;
    std::string tableau;
    tableau.reserve(taille);
    tableau += '[';
    for (qint64 i = debut; i < fin; ++i) {
        if (i > debut)
            tableau += ',';
        tableau += textes[std::size_t(i)];
    }
    tableau += ']';
    return tableau;
}

// The keys are written without escaping and the list is inserted as it is, so the keys must be
// plain literals and the list valid JSON.
std::string page(const char *cleListe, const std::string &liste, const char *clePosition, qint64 position,
                 bool aSuite)
{
    return std::string("{\"") + cleListe + "\":" + liste + ",\"" + clePosition + "\":" + std::to_string(position)
           + ",\"a_suite\":" + (aSuite ? "true" : "false") + '}';
}

// Throws when the key is missing or holds no text, so an operation has to pass defautOperation
// first.
QString texteSous(const Json &objet, const char *cle)
{
    return QString::fromStdString(objet.at(cle).get<std::string>());
}

// What makes an operation of a batch readable; empty when it is.
QString defautOperation(const Json &operation)
{
    if (!operation.is_object())
        return QStringLiteral("une operation n'est pas un objet");
    for (const char *cle : {"op_uuid", "type", "cree_le"}) {
        const auto valeur = operation.find(cle);
        // The order of the tests matters: get_ref throws on a value that is not a string, so it is
        // reached only once the key is known to exist and to hold one.
        if (valeur == operation.end() || !valeur->is_string() || valeur->get_ref<const std::string &>().empty())
            return QStringLiteral("« %1 » manque ou n'est pas un texte").arg(QLatin1StringView(cle));
    }
    // Only the presence of the key is required; a null payload is accepted.
    if (!operation.contains("payload"))
        return QStringLiteral("« payload » manque");
    return {};
}

} // namespace

// The handlers keep a pointer to this object, which is why it can't be copied. Each one passes its
// real work to _autorise as a function, so nothing is read or changed for a request that is turned
// down.
ServeurSynchro::ServeurSynchro(ServeurEssai::Mode mode, quint16 port)
    : _serveur(mode, port)
{
    _serveur.repondreSelon("POST", racine + QStringLiteral("/sync/push"), [this](const RequeteRecue &requete) {
        return _autorise(requete, [&] { return _pousser(requete); });
    });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/sync/pull"), [this](const RequeteRecue &requete) {
        return _autorise(requete, [&] { return _tirer(requete); });
    });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/sync/historique"), [this](const RequeteRecue &requete) {
        return _autorise(requete, [&] { return _historique(requete); });
    });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/sync/referentiels"), [this](const RequeteRecue &requete) {
        return _autorise(requete, [this] { return ReponseEssai::json(200, _referentiels); });
    });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/gestion/instantane"), [this](const RequeteRecue &requete) {
        return _autorise(requete, [this] {
            // Works on a copy, so the computed sections never end up in the stored snapshot and
            // are built again next time. When there are sections, the stored value must be an
            // object, because they are set by key.
            nlohmann::ordered_json instantane = _instantane;
            for (const auto &[nom, section] : _sectionsInstantane)
                instantane[nom.toStdString()] = section();
            return ReponseEssai::json(200, instantane);
        });
    });
}

// An empty function removes the check, and requests are then let through.
void ServeurSynchro::exigerAutorisation(std::function<bool(const RequeteRecue &)> autorisee)
{
    _autorisee = std::move(autorisee);
}

// Replaces whatever rule that op_uuid had, a deferral or a batch status included.
void ServeurSynchro::refuserOperation(const QString &opUuid, QString code, QString message)
{
    _reglesOperation[opUuid] = {.issue = Issue::rejetee, .code = std::move(code), .message = std::move(message)};
}

void ServeurSynchro::refuserType(const QString &type, QString code, QString message)
{
    _reglesType[type] = {.issue = Issue::rejetee, .code = std::move(code), .message = std::move(message)};
}

void ServeurSynchro::differerOperation(const QString &opUuid, QString message)
{
    _reglesOperation[opUuid] = {.issue = Issue::differee, .message = std::move(message)};
}

void ServeurSynchro::differerType(const QString &type, QString message)
{
    _reglesType[type] = {.issue = Issue::differee, .message = std::move(message)};
}

void ServeurSynchro::refuserLotsAvec(const QString &opUuid, int statut, nlohmann::ordered_json corps)
{
    // The body is settled here, default message included, so _pousser can send it as it stands.
    _reglesOperation[opUuid] = {.issue = Issue::statutDuLot, .statut = statut,
                                .corps = corpsOuMessage(std::move(corps), statut)};
}

// Queued incidents stay, and so does the refusal recorded on an operation: one already answered
// "rejetee" gets "deja_recue" afterwards, while a deferred one can be applied.
void ServeurSynchro::leverRegles()
{
    _reglesOperation.clear();
    _reglesType.clear();
}

void ServeurSynchro::repondreAuxLots(int statut, int fois, nlohmann::ordered_json corps)
{
    _ajouterIncident({.genre = Incident::statut, .statut = statut, .corps = corpsOuMessage(std::move(corps), statut)},
                     fois);
}

void ServeurSynchro::couperAvantApplication(int fois)
{
    _ajouterIncident({.genre = Incident::couperAvant}, fois);
}

void ServeurSynchro::couperApresApplication(int fois)
{
    _ajouterIncident({.genre = Incident::couperApres}, fois);
}

void ServeurSynchro::retarderLots(std::chrono::milliseconds delai, int fois)
{
    _ajouterIncident({.genre = Incident::retarder, .delai = delai}, fois);
}

void ServeurSynchro::retenirLots(int fois)
{
    _ajouterIncident({.genre = Incident::retenir}, fois);
}

std::optional<ServeurSynchro::OperationRecue> ServeurSynchro::operation(const QString &opUuid) const
{
    const auto trouvee = _recues.constFind(opUuid);
    if (trouvee == _recues.cend())
        return std::nullopt;
    return *trouvee;
}

int ServeurSynchro::applications(const QString &opUuid) const
{
    // For an unknown op_uuid, value() builds a default record, whose count is 0.
    return _recues.value(opUuid).applications;
}

// Returns copies of the records as they are now, so receptions includes the repeats that came
// after the application.
std::vector<ServeurSynchro::OperationRecue> ServeurSynchro::operationsAppliquees() const
{
    std::vector<OperationRecue> appliquees;
    appliquees.reserve(_ordreApplication.size());
    for (const QString &opUuid : _ordreApplication)
        appliquees.push_back(_recues.value(opUuid));
    return appliquees;
}

// Expects an array: iterating over an object would add its values as separate changes. The index
// of an entry is the "since" that returns it first, so entries are only ever appended.
void ServeurSynchro::ajouterChangements(const nlohmann::ordered_json &changements)
{
    _journal.reserve(_journal.size() + changements.size());
    for (const auto &changement : changements)
        _journal.push_back(changement.dump());
}

qint64 ServeurSynchro::tailleJournal() const
{
    return qint64(_journal.size());
}

void ServeurSynchro::invaliderCurseur(int fois)
{
    // Calls add up: 1 and then 2 make the next three pulls fail.
    _curseursInvalides += fois;
}

// Replaces the rows but leaves a status set by refuserHistorique in force.
void ServeurSynchro::definirHistorique(const QString &table, const nlohmann::ordered_json &lignes)
{
    auto &historique = _historiques[table];
    historique.lignes.clear();
    for (const auto &ligne : lignes)
        historique.lignes.push_back(ligne.dump());
}

void ServeurSynchro::refuserHistorique(const QString &table, int statut)
{
    // Creates the table if it was not given yet. A status of 0 means no refusal, so passing 0
    // lifts an earlier one.
    _historiques[table].refus = statut;
}

void ServeurSynchro::surApplication(std::function<void(const OperationRecue &)> suite)
{
    _surApplication = std::move(suite);
}

void ServeurSynchro::definirReferentiels(nlohmann::ordered_json referentiels)
{
    _referentiels = std::move(referentiels);
}

void ServeurSynchro::definirInstantane(nlohmann::ordered_json instantane)
{
    _instantane = std::move(instantane);
}

void ServeurSynchro::sectionInstantane(const QString &nom, std::function<nlohmann::ordered_json()> section)
{
    _sectionsInstantane[nom] = std::move(section);
}

// Queues one copy per batch; a count of zero or less queues nothing.
void ServeurSynchro::_ajouterIncident(IncidentLot incident, int fois)
{
    for (int i = 0; i < fois; ++i)
        _incidents.push_back(incident);
}

// The pointer leads into one of the rule maps and is good only until that rule is removed, so it
// must not be kept beyond the request.
const ServeurSynchro::Regle *ServeurSynchro::_regle(const QString &opUuid, const QString &type) const
{
    if (const auto regle = _reglesOperation.find(opUuid); regle != _reglesOperation.end())
        return &regle->second;
    if (const auto regle = _reglesType.find(type); regle != _reglesType.end())
        return &regle->second;
    return nullptr;
}

ReponseEssai ServeurSynchro::_autorise(const RequeteRecue &requete, const std::function<ReponseEssai()> &reponse) const
{
    // Decided before the handler runs, so a 401 uses up neither a queued incident nor a forced
    // cursor failure.
    if (_autorisee && !_autorisee(requete))
        return ReponseEssai::json(401, {{"message", "Session expiree : reconnectez-vous."}});
    return reponse();
}

ReponseEssai ServeurSynchro::_pousser(const RequeteRecue &requete)
{
    // The incident is taken before the body is read, so an unreadable batch uses one up too. After
    // repondreAuxLots(503, 2) and couperApresApplication(), pushes 1 and 2 get 503, and the third
    // is applied and then cut.
    std::optional<IncidentLot> incident;
    if (!_incidents.empty()) {
        incident = std::move(_incidents.front());
        _incidents.pop_front();
    }
    if (incident && incident->genre == Incident::statut)
        return ReponseEssai::json(incident->statut, incident->corps);
    if (incident && incident->genre == Incident::couperAvant)
        return {.couper = true};

    // With exceptions turned off, invalid JSON yields a discarded value, which is not an object
    // and so falls into the 422 below.
    const Json corps = Json::parse(requete.corps.cbegin(), requete.corps.cend(), nullptr, false);
    if (!corps.is_object() || !corps.contains("operations") || !corps.at("operations").is_array())
        return ReponseEssai::json(422,
                                  {{"message", "Lot illisible : « operations » manque ou n'est pas une liste."}});
    const Json &operations = corps.at("operations");
    // The whole batch is checked before any of it is applied. If the second of three operations
    // lacks its payload, the first is not even counted as received. The first operation that is
    // unreadable or carries a batch status decides the answer.
    for (const auto &operation : operations) {
        if (const QString defaut = defautOperation(operation); !defaut.isEmpty())
            return ReponseEssai::json(
                422, {{"message", QStringLiteral("Lot illisible : %1.").arg(defaut).toStdString()}});
        const Regle *regle = _regle(texteSous(operation, "op_uuid"), texteSous(operation, "type"));
        if (regle && regle->issue == Issue::statutDuLot)
            return ReponseEssai::json(regle->statut, regle->corps);
    }

    // From here the batch has taken effect; the incident can only change how the answer travels,
    // so a client that sends it again sees "deja_recue" for what was applied.
    ReponseEssai reponse = ReponseEssai::json(200, {{"resultats", _appliquerLot(operations)}});
    if (!incident)
        return reponse;
    switch (incident->genre) {
    case Incident::couperApres:
        reponse.couper = true;
        break;
    case Incident::retarder:
        reponse.delai = incident->delai;
        break;
    case Incident::retenir:
        reponse.retenue = true;
        break;
    // Both have returned above; they are listed so that the switch covers the whole enumeration.
    case Incident::statut:
    case Incident::couperAvant:
        break;
    }
    return reponse;
}

nlohmann::ordered_json ServeurSynchro::_appliquerLot(const nlohmann::ordered_json &operations)
{
    // Made an array explicitly, so an empty batch answers [] and not null.
    Json resultats = Json::array();
    for (const auto &operation : operations) {
        const QString opUuid = texteSous(operation, "op_uuid");
        auto recue = _recues.find(opUuid);
        // Type, payload and creation time are those of the first reception; a repeat with other
        // contents does not alter them.
        if (recue == _recues.end())
            recue = _recues.insert(opUuid, {.opUuid = opUuid,
                                            .type = texteSous(operation, "type"),
                                            .payload = operation.at("payload"),
                                            .creeLe = texteSous(operation, "cree_le")});
        ++recue->receptions;
        Json resultat = {{"op_uuid", opUuid.toStdString()}};
        const Regle *regle = _regle(opUuid, recue->type);
        // Tested before the rules, so a rule added later can't change an outcome already given. An
        // op_uuid that appears twice in one batch gets "ok" and then "deja_recue". A deferred
        // operation has neither mark and is judged afresh each time.
        if (recue->applications > 0 || recue->refusee) {
            resultat["statut"] = "deja_recue";
        } else if (regle && regle->issue == Issue::rejetee) {
            recue->refusee = true;
            resultat["statut"] = "rejetee";
            if (!regle->code.isEmpty())
                resultat["code"] = regle->code.toStdString();
            if (!regle->message.isEmpty())
                resultat["message"] = regle->message.toStdString();
        } else if (regle && regle->issue == Issue::differee) {
            resultat["statut"] = "differee";
            if (!regle->message.isEmpty())
                resultat["message"] = regle->message.toStdString();
        } else {
            // Count and order are recorded before the callback, so applications() called from it
            // already returns 1. The reference it receives points into the hash and should be
            // copied if it is to be kept.
            ++recue->applications;
            _ordreApplication.push_back(opUuid);
            if (_surApplication)
                _surApplication(*recue);
            resultat["statut"] = "ok";
        }
        resultats.push_back(std::move(resultat));
    }
    return resultats;
}

ReponseEssai ServeurSynchro::_tirer(const RequeteRecue &requete)
{
    if (_curseursInvalides > 0) {
        --_curseursInvalides;
        return curseurInvalide();
    }
    const auto depuis = entierDe(requete, QStringLiteral("since"), 0);
    // A position equal to the log size is valid: it is that of a client that is up to date, and
    // gives an empty page with the same cursor.
    if (!depuis || *depuis < 0 || *depuis > tailleJournal())
        return curseurInvalide();
    const auto limite = limiteDe(requete);
    if (!limite)
        return limiteInvalide();
    // With 1200 changes and no limit, since=0 gives entries 0 to 499, cursor 500 and more to come;
    // since=1000 stops at 1200 with "a_suite" false.
    const qint64 fin = std::min(tailleJournal(), *depuis + *limite);
    return texteJson(page("changements", tableauDe(_journal, *depuis, fin), "curseur", fin, fin < tailleJournal()));
}

ReponseEssai ServeurSynchro::_historique(const RequeteRecue &requete)
{
    const QString table = requete.query.queryItemValue(QStringLiteral("table"));
    const auto trouve = _historiques.find(table);
    if (trouve == _historiques.end())
        return ReponseEssai::json(
            404, {{"message", QStringLiteral("Historique inconnu : %1.").arg(table).toStdString()}});
    const Historique &historique = trouve->second;
    // A refused table answers its status before the parameters are looked at, so even a bad
    // position gets that status.
    if (historique.refus != 0)
        return ReponseEssai::json(historique.refus, corpsOuMessage(nullptr, historique.refus));
    const auto apres = entierDe(requete, QStringLiteral("apres"), 0);
    if (!apres || *apres < 0)
        return ReponseEssai::json(422, {{"message", "Position invalide."}});
    const auto limite = limiteDe(requete);
    if (!limite)
        return limiteInvalide();
    const auto taille = qint64(historique.lignes.size());
    // Unlike a pull, a position past the end is no error. With 3 rows and apres=10, debut and fin
    // are both 3, the page is empty, and the maximum below returns 10, so the client's position
    // never moves back. Clamping first also keeps the addition of the limit from overflowing.
    const qint64 debut = std::min(*apres, taille);
    const qint64 fin = std::min(taille, debut + *limite);
    return texteJson(page("lignes", tableauDe(historique.lignes, debut, fin), "apres", std::max(fin, *apres),
                          fin < taille));
}
