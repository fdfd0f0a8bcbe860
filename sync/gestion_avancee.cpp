/*
 * Keeps server replies as JSON texts in the local state table and queues decisions in the outbox
 * when they cannot be sent. A decision goes straight to the server only while no earlier one
 * waits; a lost answer is settled by reading the item again. Queuing also edits the kept copies,
 * so that the screens show the decision offline. A snapshot from the server rewrites those copies
 * in one transaction and then applies the waiting decisions over them again. Reading, editing and
 * erasing all rely on the same key, built by cle from the path and query.
 */
#include "sync/gestion_avancee.h"

#include "data/app_database.h"
#include "data/donnees_exception.h"
#include "data/donnees_serveur.h"
#include "data/operations_en_attente.h"
#include "gestion/operation_sortante.h"
#include "gestion/types_operation.h"
#include "sync/horodatage.h"
#include "sync/resultat_inconnu_exception.h"
#include "sync/statuts_en_ligne.h"
#include "sync/traces_sync.h"

#include <QRegularExpression>

namespace {

const QString prefixeCache = QStringLiteral("cache.avance.");
const QString cheminNotifications = QStringLiteral("/notifications");
const QString cheminTransferts = QStringLiteral("/transferts");
const QString cheminProjets = QStringLiteral("/gestion/projets");
const QString cheminRegularisations = QStringLiteral("/regularisations-cloture");
// This query is part of the key of the kept list, so storing, editing and rereading must all use
// the same one: it gives "cache.avance./regularisations-cloture?statut=demandee".
const Query regularisationsDemandees{{QStringLiteral("statut"), QStringLiteral("demandee")}};

namespace type {
constexpr TypeOperation transfertCreer = types_operation::transfert_creer;
constexpr TypeOperation transfertEnvoyer = types_operation::transfert_envoyer;
constexpr TypeOperation transfertRecevoir = types_operation::transfert_recevoir;
constexpr TypeOperation transfertAnnuler = types_operation::transfert_annuler;
constexpr TypeOperation budgetDecision = types_operation::budget_decision;
constexpr TypeOperation projetDecision = types_operation::projet_decision;
constexpr TypeOperation regularisationDecision = types_operation::regularisation_decision;
constexpr TypeOperation notificationLire = types_operation::notification_lire;
constexpr TypeOperation notificationToutLire = types_operation::notification_tout_lire;
} // namespace type

// The waiting operations of this queue's types only, oldest first. The order matters to
// reappliquerEnAttente, which replays their effects one over another; fileOccupee only looks at
// whether there are any.
std::vector<OutboxOp> enAttente(AppDatabase &base)
{
    const auto &outbox = base.outboxOps();
    return base.selectionner(outbox, {.condition = outbox.type().dans(std::vector<QString>(
                                                       GestionAvancee::types().begin(), GestionAvancee::types().end()))
                                          && operationsEnAttente(outbox),
                                      .ordre = {outbox.id().croissant()}});
}

// A member that is not an object counts as absent.
const Json *section(const Json &instantane, const char *nom)
{
    const auto membre = instantane.find(nom);
    return membre != instantane.end() && membre->is_object() ? &*membre : nullptr;
}

// A string comes without its quotes, anything else as its JSON text: 12 gives "12", and null gives
// "null", not an empty text. A caller for whom absence matters tests for null first, as
// ajouterMotif does.
QString texte(const Json &valeur)
{
    return valeur.is_string() ? QString::fromStdString(valeur.get<std::string>())
                              : QString::fromStdString(valeur.dump());
}

// Gives a copy, null when the member is missing or objet is not an object, so calls can be nested
// without a test at each level. A missing member and one that is null look the same to the caller.
Json membre(const Json &objet, const char *nom)
{
    const auto trouve = objet.find(nom);
    return trouve != objet.end() ? *trouve : Json();
}

// The items of the section's list, each checked to be an object.
Json elements(const Json &section, const char *liste)
{
    // A missing or null list counts as empty, but a wrong type is refused as a whole: skipping one
    // bad item would silently drop it from the kept copy.
    const auto trouve = section.find(liste);
    if (trouve == section.end() || trouve->is_null())
        return Json::array();
    if (!trouve->is_array())
        throw DonneesException(DonneesServeur::codeRefus,
                               QStringLiteral("Instantané de gestion illisible : \"%1\" n'est pas une liste.")
                                   .arg(QString::fromLatin1(liste)));
    for (const Json &element : *trouve)
        if (!element.is_object())
            throw DonneesException(DonneesServeur::codeRefus,
                                   QStringLiteral("Instantané de gestion illisible : un élément de \"%1\" n'est "
                                                  "pas un objet.")
                                       .arg(QString::fromLatin1(liste)));
    return *trouve;
}

// The section with its list's items stripped of the member their own page shows.
Json sansDetails(const Json &section, const char *liste, const Json &items, const char *detail)
{
    // Works on copies, because the caller still needs the full items afterwards to write each
    // one's own page.
    Json copie = section;
    Json abreges = Json::array();
    for (Json item : items) {
        item.erase(detail);
        abreges.push_back(std::move(item));
    }
    copie[liste] = std::move(abreges);
    return copie;
}

// The reason, when the body gives one that is not empty once written as text.
void ajouterMotif(Json &payload, const Json &corps)
{
    const Json motif = membre(corps, "motif");
    if (!motif.is_null() && !texte(motif).isEmpty())
        payload["motif"] = motif;
}

// Where a decision's item is read again after its answer was lost, and
// whether the fresh reply shows it still waiting for that decision, given the
// reply the screen decided on (null when none is kept); none when it cannot
// tell. No reading for the notifications: read twice, one is still read.
struct Relue
{
    // With the query, also the key of the kept copy the screen decided on, which envoyerOuEnfiler
    // passes as vu.
    QString chemin;
    std::optional<Query> query;
    std::function<std::optional<bool>(const Json &vu, const Json &relu)> attendEncore;
};

// The object of the list under that member whose "uuid" is uuid; null when none.
Json elementDe(const Json &reponse, const char *liste, const QString &uuid)
{
    // An item that is not an object is passed over here, not refused: one odd entry in a reply
    // must not stop the search for the right one.
    const Json items = membre(reponse, liste);
    if (items.is_array())
        for (const Json &item : items)
            if (item.is_object() && texte(membre(item, "uuid")) == uuid)
                return item;
    return Json();
}

// A budget or a project offers the actions of its status: the same ones as
// when the decision was made, and none was taken. A workflow goes on after a
// decision, so offering some is not enough.
std::optional<bool> memesActions(const Json &vu, const Json &relu)
{
    // Without the earlier actions there is nothing to compare. That is also the case of a copy
    // edited by appliquerEffet, whose actions are emptied once a decision is queued.
    const Json avant = membre(vu, "actions");
    if (!avant.is_object() || avant.empty())
        return std::nullopt;
    // Missing actions in the fresh reply read as null, which differs from the non-empty object
    // before, so the decision then counts as taken.
    return membre(relu, "actions") == avant;
}

// Chooses by type how a lost answer can be settled. The lambdas capture the uuid or the statuses
// by copy, since they run after this function has returned and after the rereading has been
// awaited.
std::optional<Relue> relecturePour(const OperationGestion &operation)
{
    const TypeOperation t = operation.type;
    const QString uuid = texte(membre(operation.payload, "uuid"));
    if (t == type::budgetDecision)
        return Relue{QStringLiteral("/budgets/") + uuid, std::nullopt, &memesActions};
    // Projects are read again as a whole list, so the one decided on is looked up in both replies.
    // If it has left the fresh list, its actions read as null and it counts as decided.
    if (t == type::projetDecision)
        return Relue{cheminProjets, std::nullopt, [uuid](const Json &vu, const Json &relu) {
                         return memesActions(elementDe(vu, "projets", uuid), elementDe(relu, "projets", uuid));
                     }};
    // The list asked for holds only the requests still in status "demandee", so being in it is the
    // whole answer and the earlier reply is not needed.
    if (t == type::regularisationDecision)
        return Relue{cheminRegularisations, regularisationsDemandees,
                     [uuid](const Json &, const Json &relu) -> std::optional<bool> {
                         return !elementDe(relu, "regularisations", uuid).is_null();
                     }};
    // The statuses whose detail offers that action.
    QStringList statuts;
    // A transfer is judged by its status: one to be sent must still be a draft, one to be received
    // must still be sent, and a cancellation can still be waiting in either status.
    if (t == type::transfertEnvoyer)
        statuts = {statuts_en_ligne::transfertBrouillon};
    else if (t == type::transfertRecevoir)
        statuts = {statuts_en_ligne::transfertEnvoye};
    else if (t == type::transfertAnnuler)
        statuts = {statuts_en_ligne::transfertBrouillon, statuts_en_ligne::transfertEnvoye};
    else
        return std::nullopt;
    return Relue{QStringLiteral("/transferts/") + uuid, std::nullopt,
                 [statuts](const Json &, const Json &relu) -> std::optional<bool> {
                     return statuts.contains(texte(membre(membre(relu, "transfert"), "statut")));
                 }};
}

// Accepts a number or its text with a point: " 2.5 " gives 2.5. A text that is no number, such as
// "2,5", gives 0, as does any other type.
double nombre(const Json &valeur)
{
    if (valeur.is_number())
        return valeur.get<double>();
    return valeur.is_string() ? QString::fromStdString(valeur.get<std::string>()).trimmed().toDouble() : 0.0;
}

} // namespace

// Without a predicate the database counts as open for good, which suits a caller that uses the
// object at once, as lireEnLigne does.
GestionAvancee::GestionAvancee(AppDatabase &base, Horloge horloge, std::function<QString()> nouvelUuid,
                               std::function<bool()> ouverte)
    : _base(base)
    , _horloge(std::move(horloge))
    , _nouvelUuid(std::move(nouvelUuid))
    , _ouverte(ouverte ? std::move(ouverte) : [] { return true; })
{ }

// This list defines the queue. A type left out of it would neither hold later decisions back in
// fileOccupee nor have its effect applied again after a snapshot.
const QStringList &GestionAvancee::types()
{
    static const QStringList tous = {type::transfertCreer,         type::transfertEnvoyer, type::transfertRecevoir,
                                     type::transfertAnnuler,       type::budgetDecision,   type::projetDecision,
                                     type::regularisationDecision, type::notificationLire, type::notificationToutLire};
    return tous;
}

// The "?" is there even without a query: "/transferts" gives "cache.avance./transferts?" and
// "/budgets" with annee 2025 gives "cache.avance./budgets?annee=2025". Pairs are joined as the
// query yields them, so a reader finds a copy only with the same pairs in the same order.
QString GestionAvancee::cle(const QString &chemin, const std::optional<Query> &query)
{
    QStringList paires;
    for (const auto &[nom, valeur] : query.value_or(Query()))
        paires.append(nom + QLatin1Char('=') + valeur);
    return prefixeCache + chemin + QLatin1Char('?') + paires.join(QLatin1Char('&'));
}

// Recognises a decision by its path alone and builds the outbox payload from the captured uuid and
// the few body members it knows; other members are not carried over. No result means that the
// queue does not handle this path, and ClientAvance::envoyer then sends it directly.
std::optional<OperationGestion> GestionAvancee::operationPour(const QString &chemin, const std::optional<Json> &corps)
{
    // The whole path must match, and [^/]+ holds the identifier to one segment:
    // "/budgets/a/decision" captures "a", while "/budgets/a/b/decision" does not match.
    const auto motif = [](const char *modele) {
        return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(modele)));
    };
    static const QRegularExpression lire = motif("/notifications/([^/]+)/lire");
    static const QRegularExpression budget = motif("/budgets/([^/]+)/decision");
    static const QRegularExpression projet = motif("/gestion/projets/([^/]+)/decision");
    static const QRegularExpression regularisation = motif("/regularisations-cloture/([^/]+)/decision");
    static const QRegularExpression transfert = motif("/transferts/([^/]+)/(envoyer|recevoir|annuler)");

    // A body that is missing or not an object is read as an empty one, so the lookups below give
    // null instead of failing.
    const Json lu = corps && corps->is_object() ? *corps : Json::object();
    const auto operation = [](TypeOperation type, Json payload) {
        return OperationGestion{.type = type, .payload = std::move(payload)};
    };
    if (chemin == QLatin1String("/notifications/tout-lire"))
        return operation(type::notificationToutLire, {{"tout", true}});
    if (const auto trouve = lire.match(chemin); trouve.hasMatch())
        return operation(type::notificationLire, {{"uuid", trouve.captured(1).toStdString()}});
    if (const auto trouve = budget.match(chemin); trouve.hasMatch()) {
        Json payload = {{"uuid", trouve.captured(1).toStdString()}, {"action", membre(lu, "action")}};
        ajouterMotif(payload, lu);
        return operation(type::budgetDecision, std::move(payload));
    }
    if (const auto trouve = projet.match(chemin); trouve.hasMatch()) {
        Json payload = {{"uuid", trouve.captured(1).toStdString()}, {"action", membre(lu, "action")}};
        // Only the JSON value true counts; 1 or "true" leaves the member out of the payload.
        if (membre(lu, "forcer") == true)
            payload["forcer"] = true;
        ajouterMotif(payload, lu);
        return operation(type::projetDecision, std::move(payload));
    }
    if (const auto trouve = regularisation.match(chemin); trouve.hasMatch()) {
        Json payload = {{"uuid", trouve.captured(1).toStdString()}, {"decision", membre(lu, "decision")}};
        ajouterMotif(payload, lu);
        return operation(type::regularisationDecision, std::move(payload));
    }
    if (const auto trouve = transfert.match(chemin); trouve.hasMatch()) {
        Json payload = {{"uuid", trouve.captured(1).toStdString()}};
        const QString verbe = trouve.captured(2);
        // A cancellation always carries a reason, an empty text when none was given, whereas
        // ajouterMotif leaves the member out for the other decisions.
        if (verbe == QLatin1String("annuler")) {
            const Json motifDonne = membre(lu, "motif");
            payload["motif"] = motifDonne.is_null() ? Json("") : motifDonne;
            return operation(type::transfertAnnuler, std::move(payload));
        }
        if (verbe == QLatin1String("recevoir")) {
            // Received quantities are passed on only as an object; otherwise the payload holds the
            // uuid alone.
            if (const Json recues = membre(lu, "recues"); recues.is_object())
                payload["recues"] = recues;
            return operation(type::transfertRecevoir, std::move(payload));
        }
        return operation(type::transfertEnvoyer, std::move(payload));
    }
    return std::nullopt;
}

bool GestionAvancee::fileOccupee()
{
    return !enAttente(_base).empty();
}

// Ends in one of four ways: the server's reply, {"ok": true} when the rereading shows the decision
// was taken, the queued reply with "en_attente", or an exception. The parameters are taken by
// value because the coroutine uses them after it has been suspended.
QCoro::Task<Json> GestionAvancee::envoyerOuEnfiler(OperationGestion operation, Envoi envoi, Relecture relecture)
{
    // While earlier decisions wait, a new one goes behind them without trying the network; sent
    // directly, it would overtake them.
    if (!fileOccupee()) {
        // The copy must be read before sending for another reason too: the rereading callback of
        // ClientAvance stores its reply under this same key, and the comparison would then set the
        // fresh reply against itself.
        const std::optional<Relue> relue = relecturePour(operation);
        // What the screen decided on, before a snapshot may replace it.
        const std::optional<Json> vu = relue ? _entree(cle(relue->chemin, relue->query)) : std::nullopt;
        // The failure is carried out of the handler because C++ allows no co_await inside a catch
        // block, and the rereading below has to wait.
        std::exception_ptr panne;
        bool peutEtreFaite = false;
        try {
            co_return co_await envoi();
        } catch (const ApiException &erreur) {
            // The server answered, so its refusal goes to the caller; queuing it would only send
            // again what was refused.
            if (!erreur.reseau())
                throw;
            panne = std::current_exception();
            // True when the request may have reached the server and only the answer was lost;
            // false when it surely never left and can be queued without asking.
            peutEtreFaite = !erreur.envoiImpossible();
        }
        // Signed out meanwhile: there is no outbox left to keep it in.
        if (!_ouverte())
            std::rethrow_exception(panne);
        if (peutEtreFaite && relue) {
            // Queued blind, a decision the server did take would reach it twice.
            std::optional<bool> attend;
            // A rereading that fails leaves attend empty, which is treated below like a reply that
            // cannot tell.
            try {
                const Json relu = co_await relecture(relue->chemin, relue->query);
                attend = relue->attendEncore(vu ? vu->at("donnees") : Json(), relu);
            } catch (const ApiException &erreur) {
                qCInfo(tracesSync, "Relecture après une réponse perdue impossible : %s", qUtf8Printable(erreur.code()));
            }
            // Neither queued nor reported as a plain network failure, since either could lead to
            // the decision being made a second time.
            if (!attend)
                throw ResultatInconnuException();
            // Already taken: the reply has no "en_attente", so ClientAvance::envoyer starts no
            // synchronisation for it.
            if (!*attend)
                co_return Json{{"ok", true}};
            // The rereading was another wait during which the session may have closed, so the test
            // is repeated before enfiler touches the database.
            if (!_ouverte())
                std::rethrow_exception(panne);
        }
    }
    // Reached when the queue was busy, when the request never left, when the rereading shows the
    // item still waiting, or when an answer was lost for a type that has no rereading.
    enfiler(operation);
    co_return Json{{"ok", true}, {"en_attente", true}};
}

// One transaction holds the outbox row, the edited copies and the refresh mark, so a screen cannot
// show as pending a decision that the outbox does not hold.
void GestionAvancee::enfiler(const OperationGestion &operation)
{
    _base.transaction([&] {
        mettreEnFile(_base, {.opUuid = _nouvelUuid(),
                             .type = operation.type,
                             .payload = operation.payload,
                             .annulation = std::nullopt,
                             .creeLe = _horloge()});
        appliquerEffet(operation);
        // Marks the copies as edited locally; memoriserInstantane resets this once a snapshot has
        // replaced them.
        _base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QStringLiteral("1"));
    });
}

// Runs when a decision is queued and again after each snapshot, so each effect must give the same
// result when applied twice: marks are set, not toggled, and a created transfer is not listed a
// second time. A copy that is not kept is left alone, except for a creation, which writes its own.
void GestionAvancee::appliquerEffet(const OperationGestion &operation)
{
    const TypeOperation t = operation.type;
    const Json uuidJson = membre(operation.payload, "uuid");
    const QString uuid = texte(uuidJson);
    const auto memeUuid = [&uuid](const Json &objet) { return texte(membre(objet, "uuid")) == uuid; };

    if (t == type::notificationLire || t == type::notificationToutLire) {
        // No uuid means every notification.
        const std::optional<QString> laquelle = t == type::notificationLire ? std::optional(uuid) : std::nullopt;
        _modifier(cheminNotifications, [&](Json &donnees) { _marquerLues(donnees, laquelle); });
    } else if (t == type::budgetDecision) {
        // Only the budget's own page is edited, and the empty actions leave no further decision to
        // offer there while this one waits.
        _modifier(QStringLiteral("/budgets/") + uuid, [](Json &donnees) {
            donnees["actions"] = Json::object();
            donnees["_en_attente"] = true;
        });
    } else if (t == type::projetDecision) {
        _modifier(cheminProjets, [&](Json &donnees) {
            const auto projets = donnees.find("projets");
            if (projets == donnees.end() || !projets->is_array())
                return;
            // The kept copy of projects is the list itself, so the project is changed in place
            // there and the others keep their actions.
            for (Json &projet : *projets)
                if (projet.is_object() && memeUuid(projet))
                    projet["actions"] = Json::object();
        });
    } else if (t == type::regularisationDecision) {
        _modifier(
            cheminRegularisations,
            [&](Json &donnees) {
                const auto liste = donnees.find("regularisations");
                if (liste == donnees.end() || !liste->is_array())
                    return;
                // The decided request leaves the list, because the list stands for those still to
                // be decided. Items that are not objects stay as they were.
                Json restantes = Json::array();
                for (const Json &demande : *liste)
                    if (!demande.is_object() || !memeUuid(demande))
                        restantes.push_back(demande);
                *liste = std::move(restantes);
            },
            regularisationsDemandees);
    } else if (t == type::transfertEnvoyer || t == type::transfertRecevoir || t == type::transfertAnnuler) {
        // Turning "peut_gerer" off on the transfer's page marks it as not manageable while the
        // decision waits; its entry in the list keeps the status the server gave.
        _modifier(QStringLiteral("/transferts/") + uuid, [](Json &donnees) {
            donnees["peut_gerer"] = false;
            donnees["_en_attente"] = true;
        });
    } else if (t == type::transfertCreer) {
        _afficherTransfertEnAttente(operation.payload);
    }
}

// Replays the effects oldest first over copies just written from the server. An unreadable payload
// throws instead of being skipped, since the screens would otherwise offer again a decision that
// is still queued.
void GestionAvancee::reappliquerEnAttente()
{
    for (const OutboxOp &attente : enAttente(_base)) {
        const Json payload = Json::parse(attente.payload().toStdString(), nullptr, false);
        if (!payload.is_object())
            throw DonneesException(DonneesServeur::codeRefus,
                                   QStringLiteral("Opération en attente illisible : %1.").arg(attente.opUuid()));
        // Only the types of this queue are read back, all in the list.
        if (const auto type = TypeOperation::lire(attente.type()))
            appliquerEffet({.type = *type, .payload = payload});
    }
}

// Edits the stored data in place and writes the entry back with its "le" unchanged, so the copy
// still tells when the server's data dates from, not when it was edited here.
void GestionAvancee::_modifier(const QString &chemin, const Edition &edition, const std::optional<Query> &query)
{
    const QString cleEntree = cle(chemin, query);
    std::optional<Json> entree = _entree(cleEntree);
    // An unreadable copy is left for the next read to replace.
    if (!entree)
        return;
    edition((*entree)["donnees"]);
    _base.ecrireEtat(cleEntree, QString::fromStdString(entree->dump()));
}

// Marks one notification, or all of them without a uuid, then counts the unread ones afresh
// instead of subtracting. With three unread, marking one gives "non_lues" 2, and marking it again
// still gives 2. An entry without "lu" counts as unread.
void GestionAvancee::_marquerLues(Json &notifications, const std::optional<QString> &uuid)
{
    const auto liste = notifications.find("notifications");
    int nonLues = 0;
    if (liste != notifications.end() && liste->is_array())
        for (Json &notification : *liste) {
            if (!notification.is_object())
                continue;
            if (!uuid || texte(membre(notification, "uuid")) == *uuid)
                notification["lu"] = true;
            if (membre(notification, "lu") != true)
                ++nonLues;
        }
    notifications["non_lues"] = nonLues;
}

// Builds the page and the list entry of a transfer the server does not know yet, from the payload
// and the local tables, in the same members that memoriserInstantane stores for a real one.
void GestionAvancee::_afficherTransfertEnAttente(const Json &payload)
{
    const QString uuid = texte(membre(payload, "uuid"));
    Json lignes = Json::array();
    const Json lignesDonnees = membre(payload, "lignes");
    if (lignesDonnees.is_array())
        for (const Json &ligne : lignesDonnees) {
            // A product missing from the local table still gets its line, under a general label,
            // so the page shows every quantity asked for.
            const Json produitUuid = membre(ligne, "produit_uuid");
            const auto &produits = _base.produitsLocaux();
            const auto produit = _base.premier(produits, {.condition = produits.uuid().egal(texte(produitUuid))});
            lignes.push_back({{"produit_uuid", produitUuid},
                              {"produit", produit ? produit->libelle().toStdString() : std::string("Produit")},
                              {"quantite", nombre(membre(ligne, "quantite"))},
                              {"recue", nullptr}});
        }

    Json transfert = {{"uuid", uuid.toStdString()},
                      {"numero", "Nouveau"},
                      {"source", _nomMagasin(membre(payload, "source_uuid")).toStdString()},
                      {"destination", _nomMagasin(membre(payload, "destination_uuid")).toStdString()},
                      {"statut", "en_attente_envoi"},
                      {"statut_libelle", "En attente d'envoi"},
                      {"motif", membre(payload, "motif")},
                      {"date", horodatageLocal(_horloge()).toStdString()}};
    // Copied before the lines are added: the page has them, and the list entry stays without, like
    // the entries sansDetails makes.
    Json detail = transfert;
    detail["lignes"] = std::move(lignes);
    memoriser(QStringLiteral("/transferts/") + uuid, std::nullopt,
              {{"transfert", std::move(detail)}, {"peut_gerer", false}, {"_en_attente", true}});

    // With no list kept, one is started that holds just this transfer.
    const std::optional<Json> ancienne = lireMemorise();
    Json donnees = ancienne.value_or(Json::object());
    const Json anciens = membre(donnees, "transferts");
    Json transferts = anciens.is_array() ? anciens : Json::array();
    // After a snapshot this runs again for the same operation, and the list may already hold the
    // uuid; a second entry would show the transfer twice.
    const bool dejaLa = std::any_of(transferts.begin(), transferts.end(), [&](const Json &element) {
        return element.is_object() && texte(membre(element, "uuid")) == uuid;
    });
    if (!dejaLa)
        transferts.insert(transferts.begin(), std::move(transfert));
    // The right given by the server is kept, false included; only a missing or null one becomes
    // true.
    const Json peutGerer = membre(donnees, "peut_gerer");
    donnees["transferts"] = std::move(transferts);
    donnees["peut_gerer"] = peutGerer.is_null() ? Json(true) : peutGerer;
    memoriser(cheminTransferts, std::nullopt, donnees);
}

// A transfer end without a store is the central stock, while a uuid absent from the local table
// gives a general name instead of an error.
QString GestionAvancee::_nomMagasin(const Json &uuid)
{
    if (uuid.is_null() || texte(uuid).isEmpty())
        return QStringLiteral("Stock central");
    const auto &magasins = _base.magasinsLocaux();
    const auto magasin = _base.premier(magasins, {.condition = magasins.uuid().egal(texte(uuid))});
    return magasin ? magasin->nom() : QStringLiteral("Magasin");
}

std::optional<Json> GestionAvancee::lireMemorise()
{
    const std::optional<Json> entree = _entree(cle(cheminTransferts));
    if (!entree)
        return std::nullopt;
    return entree->at("donnees");
}

// Gives the whole entry, "le" included, only if its "donnees" is an object; that is why the
// callers can use at("donnees") without testing again. Broken JSON counts as no entry.
std::optional<Json> GestionAvancee::_entree(const QString &cleEntree)
{
    const auto valeur = _base.lireEtat(cleEntree);
    if (!valeur)
        return std::nullopt;
    Json entree = Json::parse(valeur->toStdString(), nullptr, false);
    if (!entree.is_object() || !entree.contains("donnees") || !entree.at("donnees").is_object())
        return std::nullopt;
    return entree;
}

// Splits one snapshot into the entries that separate reads would have left, under the same keys,
// so the screens find them offline without knowing where they came from.
void GestionAvancee::memoriserInstantane(const Json &instantane)
{
    const QDateTime maintenant = _horloge().toLocalTime();
    QDateTime le = maintenant;
    // The copies bear the server's time of generation when it can be read; a missing or invalid
    // one leaves the workstation's clock.
    if (const auto genere = instantane.find("genere_le"); genere != instantane.end()) {
        const QDateTime lu = QDateTime::fromString(texte(*genere), Qt::ISODateWithMs);
        if (lu.isValid())
            le = lu;
    }
    // A section missing from the snapshot erases its copy instead of leaving the old one, so
    // nothing is shown that the server no longer gives.
    const auto simple = [&](const char *nom, const QString &chemin, const std::optional<Query> &query) {
        if (const Json *contenu = section(instantane, nom))
            _memoriser(chemin, *contenu, query, le);
        else
            _base.effacerEtats(cle(chemin, query));
    };

    // Erasing, rewriting and replaying belong to one transaction, because the copies between these
    // steps lack either their content or the effect of the waiting decisions.
    _base.transaction([&] {
        simple("notifications", cheminNotifications, std::nullopt);
        simple("mes_autorisations", QStringLiteral("/reserve/mes-autorisations"), std::nullopt);
        simple("reserve", QStringLiteral("/reserve"), std::nullopt);
        simple("audit", QStringLiteral("/gestion/audit"), std::nullopt);

        // This text has no "?", so it is no entry's full key but the beginning shared by the list,
        // "cache.avance./transferts?", and each page, "cache.avance./transferts/" with its uuid.
        // Pages of transfers that have left the snapshot must go as well, hence before the new
        // ones are written.
        _base.effacerEtats(prefixeCache + cheminTransferts);
        if (const Json *transferts = section(instantane, "transferts")) {
            const Json items = elements(*transferts, "transferts");
            _memoriser(cheminTransferts, sansDetails(*transferts, "transferts", items, "lignes"), std::nullopt, le);
            // The snapshot gives this right once for the section, while each page is expected to
            // carry its own.
            const bool peutGerer = membre(*transferts, "peut_gerer") == true;
            for (const Json &item : items) {
                const Json detail = {{"transfert", item}, {"peut_gerer", peutGerer}};
                _memoriser(QStringLiteral("/transferts/") + texte(membre(item, "uuid")), detail, std::nullopt, le);
            }
        }

        _base.effacerEtats(prefixeCache + QStringLiteral("/budgets"));
        if (const Json *budgets = section(instantane, "budgets")) {
            const Json items = elements(*budgets, "budgets");
            // The year is part of the list's key, so it must be written as the screen's query
            // writes it: a number 2025 or a text "2025" both give "annee=2025". Without it, the
            // workstation's current year is used.
            const auto annee = instantane.find("annee");
            const Query query{{QStringLiteral("annee"),
                               annee != instantane.end() ? texte(*annee) : QString::number(maintenant.date().year())}};
            _memoriser(QStringLiteral("/budgets"), sansDetails(*budgets, "budgets", items, "detail"), query, le);
            for (const Json &item : items) {
                const auto detail = item.find("detail");
                // A budget without a detail object stays in the list but gets no page of its own.
                if (detail != item.end() && detail->is_object())
                    _memoriser(QStringLiteral("/budgets/") + texte(membre(item, "uuid")), *detail, std::nullopt, le);
            }
        }

        simple("projets", cheminProjets, std::nullopt);
        simple("regularisations", cheminRegularisations, regularisationsDemandees);

        // Must come after every section is written, since those writes would wipe the effects, and
        // before the refresh mark is reset. The snapshot may not include decisions that still wait
        // in the outbox.
        reappliquerEnAttente();

        _base.ecrireEtat(QStringLiteral("gestion.instantane_le"), horodatageLocal(maintenant));
        _base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QString());
    });
}

// For a single reply just received or built here, dated by the workstation's clock; a snapshot's
// sections go through _memoriser with the snapshot's own time.
void GestionAvancee::memoriser(const QString &chemin, const std::optional<Query> &query, const Json &reponse)
{
    _memoriser(chemin, reponse, query, _horloge().toLocalTime());
}

void GestionAvancee::_memoriser(const QString &chemin, const Json &reponse, const std::optional<Query> &query,
                                const QDateTime &le)
{
    // This envelope is what _entree and copieHorsLigne read back, so its two member names must
    // change together with theirs. The date keeps its kind: a UTC time is written with "Z", a
    // local one without an offset.
    const Json entree = {{"le", le.toString(Qt::ISODateWithMs).toStdString()}, {"donnees", reponse}};
    _base.ecrireEtat(cle(chemin, query), QString::fromStdString(entree.dump()));
}
