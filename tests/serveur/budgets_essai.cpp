/*
 * Plays the budget, project and results endpoints from JSON records held in memory. The
 * constructor registers the shared routes and each added record registers its own; these handlers
 * capture this, so the object must stay in place while the server can call them. A posted decision
 * passes the session and permission checks in _decider, while a pushed one enters through
 * appliquer; both end in _appliquerDecision, which validates it, moves the status and logs it.
 * Lists, details and snapshot sections are built from the same records on demand, so they show a
 * decision at once.
 */
#include "tests/serveur/budgets_essai.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const QString racine = QStringLiteral("/api/v1");

// A missing key and a value that is not a string both give an empty QString, so callers need no
// check of their own.
QString texteDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

// What a status is called and which decisions it leaves open.
struct Etat
{
    const char *statut;
    const char *libelle;
    std::vector<const char *> actions;
};

const std::vector<Etat> &etats()
{
    // Static, so the pointers etat() gives into it stay valid. "annule" and "cloture" offer
    // nothing and are therefore final.
    static const std::vector<Etat> tous = {
        {"brouillon", "Brouillon", {"soumettre", "annuler"}},
        {"soumis", "Soumis", {"etudier", "accepter", "refuser", "a_modifier"}},
        {"en_etude", "En étude", {"valider", "refuser", "ajustement"}},
        {"a_modifier", "À modifier", {"soumettre", "annuler"}},
        {"accepte", "Accepté", {"cloturer"}},
        {"valide", "Validé", {"terminer", "cloturer"}},
        {"refuse", "Refusé", {"rouvrir"}},
        {"annule", "Annulé", {}},
        {"termine", "Terminé", {"cloturer", "rouvrir"}},
        {"cloture", "Clôturé", {}},
    };
    return tous;
}

const Etat *etat(const QString &statut)
{
    const auto trouve = std::find_if(etats().begin(), etats().end(),
                                     [&](const Etat &e) { return statut == QLatin1String(e.statut); });
    return trouve == etats().end() ? nullptr : &*trouve;
}

// The status a decision leads to.
const char *suite(const QString &action)
{
    // Each action listed in etats() needs an entry here. Two actions may share a result:
    // "a_modifier" and "ajustement" both lead to the status "a_modifier".
    static const std::pair<const char *, const char *> suites[] = {
        {"soumettre", "soumis"}, {"etudier", "en_etude"},   {"accepter", "accepte"},     {"valider", "valide"},
        {"refuser", "refuse"},   {"a_modifier", "a_modifier"}, {"ajustement", "a_modifier"}, {"annuler", "annule"},
        {"terminer", "termine"}, {"cloturer", "cloture"},   {"rouvrir", "brouillon"},
    };
    for (const auto &[decision, statut] : suites) {
        if (action == QLatin1String(decision))
            return statut;
    }
    return nullptr;
}

bool motifExige(const QString &action)
{
    return action == QLatin1String("refuser") || action == QLatin1String("a_modifier")
           || action == QLatin1String("annuler") || action == QLatin1String("ajustement");
}

// The record's status under its own names; gives the actions it offers.
Json placerStatut(Json &objet, const char *cleStatut, const char *cleLibelle, const QString &statut)
{
    const Etat *e = etat(statut);
    objet[cleStatut] = statut.toStdString();
    // An unknown status serves as its own label and offers no action.
    objet[cleLibelle] = e ? e->libelle : statut.toStdString();
    // Actions are the keys of an object, not an array: "accepte" gives {"cloturer": true}. With
    // none it stays an empty object rather than null, so contains() simply finds nothing.
    Json actions = Json::object();
    if (e) {
        for (const char *action : e->actions)
            actions[action] = true;
    }
    return actions;
}

std::optional<QString> motifDe(const Json &corps)
{
    // Keeps a missing reason apart from an empty one: {} gives nullopt, {"motif": ""} gives an
    // empty string.
    const auto motif = corps.find("motif");
    if (motif == corps.end() || !motif->is_string())
        return std::nullopt;
    return QString::fromStdString(motif->get<std::string>());
}

} // namespace

BudgetsEssai::BudgetsEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee)
    : _serveur(serveur)
    , _autorisee(std::move(autorisee))
    , _rendement({{"total", {{"ca", 0}, {"marge", 0}, {"depenses", 0}, {"rendement", 0}}},
                  {"departements", Json::array()},
                  {"personnes", Json::array()}})
{
    _serveur.repondreSelon("GET", racine + QStringLiteral("/budgets"),
                           [this](const RequeteRecue &requete) { return _liste(requete); });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/gestion/projets"), [this](const RequeteRecue &requete) {
        if (auto refus = _garde(requete))
            return *refus;
        return ReponseEssai::json(200, {{"projets", _projets}});
    });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/rendement"), [this](const RequeteRecue &requete) {
        if (auto refus = _garde(requete))
            return *refus;
        return ReponseEssai::json(200, _rendement);
    });
}

void BudgetsEssai::ajouterBudget(int annee, Json detail)
{
    Json &budget = detail["budget"];
    const QString uuid = texteDe(budget, "uuid");
    // The uuid is read and the status placed before "actions" is added: ordered_json keeps its
    // members in a vector, so a new key can move the others and leave the budget reference
    // dangling.
    Json actions = placerStatut(budget, "statut", "statut_libelle", texteDe(budget, "statut"));
    if (!detail.contains("actions"))
        detail["actions"] = std::move(actions);
    _budgets.push_back({annee, std::move(detail)});
    // The handler captures the uuid and looks the budget up at each request; a pointer to the
    // record could dangle once _budgets grows.
    _serveur.repondreSelon("GET", racine + QStringLiteral("/budgets/") + uuid, [this, uuid](const RequeteRecue &requete) {
        if (auto refus = _garde(requete))
            return *refus;
        return ReponseEssai::json(200, this->budget(uuid));
    });
    _serveur.repondreSelon("POST", racine + QStringLiteral("/budgets/") + uuid + QStringLiteral("/decision"),
                           [this, uuid](const RequeteRecue &requete) { return _decider(false, uuid, requete); });
}

void BudgetsEssai::ajouterProjet(Json projet)
{
    // A project keeps its status under "decision" and its actions in the same object, whereas a
    // budget's actions sit beside "budget" in the detail.
    Json actions = placerStatut(projet, "decision", "decision_libelle", texteDe(projet, "decision"));
    if (!projet.contains("actions"))
        projet["actions"] = std::move(actions);
    const QString uuid = texteDe(projet, "uuid");
    _projets.push_back(std::move(projet));
    _serveur.repondreSelon("POST", racine + QStringLiteral("/gestion/projets/") + uuid + QStringLiteral("/decision"),
                           [this, uuid](const RequeteRecue &requete) { return _decider(true, uuid, requete); });
}

void BudgetsEssai::definirRendement(Json rendement)
{
    _rendement = std::move(rendement);
}

void BudgetsEssai::refuserDecisions()
{
    _refuser = true;
}

void BudgetsEssai::couper()
{
    _serveur.couperReseau();
}

void BudgetsEssai::retablir()
{
    _serveur.retablirReseau();
}

void BudgetsEssai::appliquer(const QString &type, const Json &payload)
{
    if (!payload.is_object())
        return;
    const bool projet = type == QLatin1String("projet.decision");
    if (!projet && type != QLatin1String("budget.decision"))
        return;
    // The outcome is dropped: a pushed decision that is refused leaves the record and the log
    // unchanged. Neither the session check nor refuserDecisions applies on this path.
    _appliquerDecision(projet, texteDe(payload, "uuid"), texteDe(payload, "action"), motifDe(payload));
}

Json BudgetsEssai::budget(const QString &uuid) const
{
    const auto trouve = std::find_if(_budgets.begin(), _budgets.end(),
                                     [&](const Budget &b) { return texteDe(b.detail.at("budget"), "uuid") == uuid; });
    return trouve == _budgets.end() ? Json() : trouve->detail;
}

Json BudgetsEssai::projet(const QString &uuid) const
{
    const auto trouve = std::find_if(_projets.begin(), _projets.end(),
                                     [&](const Json &p) { return texteDe(p, "uuid") == uuid; });
    return trouve == _projets.end() ? Json() : *trouve;
}

std::optional<ReponseEssai> BudgetsEssai::_garde(const RequeteRecue &requete) const
{
    // Without an autorisee function every request goes through.
    if (_autorisee && !_autorisee(requete))
        return ReponseEssai::json(401, {{"message", "Session expirée."}});
    return std::nullopt;
}

ReponseEssai BudgetsEssai::_liste(const RequeteRecue &requete) const
{
    if (auto refus = _garde(requete))
        return *refus;
    // A missing or unreadable year becomes 0, which normally matches no budget and gives an empty
    // list.
    const int annee = requete.query.queryItemValue(QStringLiteral("annee")).toInt();
    return ReponseEssai::json(200, {{"annee", annee}, {"budgets", _budgetsDe(annee, false)}});
}

Json BudgetsEssai::sectionBudgets(int annee) const
{
    return {{"budgets", _budgetsDe(annee, true)}};
}

Json BudgetsEssai::sectionProjets() const
{
    return {{"projets", _projets}};
}

Json BudgetsEssai::_budgetsDe(int annee, bool avecDetail) const
{
    Json liste = Json::array();
    for (const Budget &b : _budgets) {
        if (b.annee != annee)
            continue;
        // at() throws when the key is absent, so each budget added must bring its "analyse" before
        // any list is built.
        const Json &budget = b.detail.at("budget");
        const Json &analyse = b.detail.at("analyse");
        // Absent fields are sent as null, except "demande", which falls back to 0; a null
        // "accorde" means no amount has been granted yet. The status can be read with at() because
        // ajouterBudget always places it.
        liste.push_back({{"uuid", budget.value("uuid", Json())},
                         {"libelle", budget.value("libelle", Json())},
                         {"departement", budget.value("departement", Json())},
                         {"debut", budget.value("debut", Json())},
                         {"fin", budget.value("fin", Json())},
                         {"demande", analyse.value("demande", Json(0))},
                         {"accorde", analyse.value("accorde", Json())},
                         {"statut", budget.at("statut")},
                         {"statut_libelle", budget.at("statut_libelle")}});
        if (avecDetail)
            liste.back()["detail"] = b.detail;
    }
    return liste;
}

ReponseEssai BudgetsEssai::_decider(bool projet, const QString &uuid, const RequeteRecue &requete)
{
    if (auto refus = _garde(requete))
        return *refus;
    // Comes before the body is read and the record looked up, so a forbidden decision gets 403
    // even for an unknown uuid, and nothing is logged.
    if (_refuser)
        return ReponseEssai::json(403, {{"code", "droit_insuffisant"},
                                        {"message", "Vous n'avez pas le droit de prendre cette décision."}});
    // With exceptions turned off, malformed JSON gives a discarded value. That is not an object
    // either, so it gets the same 422 as an array or a bare number.
    const Json corps = Json::parse(requete.corps.cbegin(), requete.corps.cend(), nullptr, false);
    if (!corps.is_object())
        return ReponseEssai::json(422, {{"message", "Requête invalide."}});
    if (const auto refus = _appliquerDecision(projet, uuid, texteDe(corps, "action"), motifDe(corps)))
        return ReponseEssai::json(refus->first, {{"message", refus->second.toStdString()}});
    return ReponseEssai::json(200, {{"ok", true}});
}

std::optional<std::pair<int, QString>> BudgetsEssai::_appliquerDecision(bool projet, const QString &uuid,
                                                                       const QString &action,
                                                                       const std::optional<QString> &motif)
{
    Budget *budget = projet ? nullptr : _budget(uuid);
    // For a budget this is the inner "budget" object, which holds the status; for a project it is
    // the whole record.
    Json *enregistrement = projet ? _projet(uuid) : (budget ? &budget->detail["budget"] : nullptr);
    if (!enregistrement)
        return std::pair{404, projet ? QStringLiteral("Projet introuvable.") : QStringLiteral("Budget introuvable.")};
    const Json &offertes = projet ? enregistrement->at("actions") : budget->detail.at("actions");
    // Only the key counts, not its value. After "accepter" the budget is "accepte" and offers just
    // "cloturer", so a second "accepter" gets 409.
    if (!offertes.contains(action.toStdString()))
        return std::pair{409, QStringLiteral("Cette décision n'est plus possible.")};
    // A reason made only of spaces counts as missing.
    if (motifExige(action) && motif.value_or(QString()).trimmed().isEmpty())
        return std::pair{422, QStringLiteral("Le motif est obligatoire pour cette décision.")};

    // suite() knows no status for an action that only a record's own "actions" offered; such a
    // decision leads back to "brouillon".
    const QString statut = QString::fromLatin1(suite(action) ? suite(action) : "brouillon");
    if (projet) {
        (*enregistrement)["actions"] = placerStatut(*enregistrement, "decision", "decision_libelle", statut);
        _decisionsProjets.push_back({uuid, action, motif});
        return std::nullopt;
    }
    // "actions" is known to exist from the at() above, so this assignment inserts no key and
    // enregistrement stays valid for the reason written below. Actions the record brought itself
    // are replaced here by those of its new status.
    budget->detail["actions"] = placerStatut(*enregistrement, "statut", "statut_libelle", statut);
    // Without a reason, the one left by an earlier decision stays in place.
    if (motif)
        (*enregistrement)["motif"] = motif->toStdString();
    Json &analyse = budget->detail["analyse"];
    // Granting without an amount grants what was asked: demande 500 with accorde null gives
    // accorde 500, while an accorde already set to 300 stays 300.
    if ((action == QLatin1String("accepter") || action == QLatin1String("valider"))
        && analyse.value("accorde", Json()).is_null())
        analyse["accorde"] = analyse.value("demande", Json(0));
    // Reached only by decisions that were applied, so the log holds no refused attempt.
    _decisionsBudgets.push_back({uuid, action, motif});
    return std::nullopt;
}

BudgetsEssai::Budget *BudgetsEssai::_budget(const QString &uuid)
{
    // The pointer goes into _budgets and holds only until another budget is added.
    const auto trouve = std::find_if(_budgets.begin(), _budgets.end(),
                                     [&](const Budget &b) { return texteDe(b.detail.at("budget"), "uuid") == uuid; });
    return trouve == _budgets.end() ? nullptr : &*trouve;
}

Json *BudgetsEssai::_projet(const QString &uuid)
{
    const auto trouve = std::find_if(_projets.begin(), _projets.end(),
                                     [&](const Json &p) { return texteDe(p, "uuid") == uuid; });
    return trouve == _projets.end() ? nullptr : &*trouve;
}
