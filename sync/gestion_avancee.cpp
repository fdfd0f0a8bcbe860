#include "sync/gestion_avancee.h"
#include "data/operations_en_attente.h"

#include "data/app_database.h"
#include "data/donnees_exception.h"
#include "data/donnees_serveur.h"
#include "sync/horodatage.h"
#include "gestion/operation_sortante.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString prefixeCache = QStringLiteral("cache.avance.");
const QString typeDecisionRegularisation = QStringLiteral("regularisation.decision");
// Every operation type this queue writes.
const std::vector<QString> typesGestion = {typeDecisionRegularisation};
const QString cheminRegularisations = QStringLiteral("/regularisations-cloture");
const Query regularisationsDemandees{{QStringLiteral("statut"), QStringLiteral("demandee")}};

std::vector<OutboxOp> decisionsNonEnvoyees(AppDatabase &base)
{
    const auto &outbox = base.outboxOps();
    return base.selectionner(
        outbox, {.condition = outbox.type().dans(typesGestion)
                     && operationsEnAttente(outbox),
                 .ordre = {outbox.id().croissant()}});
}

// A member that is not an object counts as absent.
const Json *section(const Json &instantane, const char *nom)
{
    const auto membre = instantane.find(nom);
    return membre != instantane.end() && membre->is_object() ? &*membre : nullptr;
}

QString texte(const Json &valeur)
{
    return valeur.is_string() ? QString::fromStdString(valeur.get<std::string>())
                              : QString::fromStdString(valeur.dump());
}

// The items of the section's list, each checked to be an object.
Json elements(const Json &section, const char *liste)
{
    const auto membre = section.find(liste);
    if (membre == section.end() || membre->is_null())
        return Json::array();
    if (!membre->is_array())
        throw DonneesException(DonneesServeur::codeRefus,
                               QStringLiteral("Instantané de gestion illisible : \"%1\" n'est pas une liste.")
                                   .arg(QString::fromLatin1(liste)));
    for (const Json &element : *membre)
        if (!element.is_object())
            throw DonneesException(DonneesServeur::codeRefus,
                                   QStringLiteral("Instantané de gestion illisible : un élément de \"%1\" n'est "
                                                  "pas un objet.")
                                       .arg(QString::fromLatin1(liste)));
    return *membre;
}

// The section with its list's items stripped of the member their own page shows.
Json sansDetails(const Json &section, const char *liste, const Json &items, const char *detail)
{
    Json copie = section;
    Json abreges = Json::array();
    for (Json item : items) {
        item.erase(detail);
        abreges.push_back(std::move(item));
    }
    copie[liste] = std::move(abreges);
    return copie;
}

} // namespace

GestionAvancee::GestionAvancee(AppDatabase &base, Horloge horloge, std::function<QString()> nouvelUuid)
    : _base(base)
    , _horloge(std::move(horloge))
    , _nouvelUuid(std::move(nouvelUuid))
{ }

void GestionAvancee::memoriserInstantane(const Json &instantane)
{
    const QDateTime maintenant = _horloge().toLocalTime();
    QDateTime le = maintenant;
    if (const auto genere = instantane.find("genere_le"); genere != instantane.end()) {
        const QDateTime lu = QDateTime::fromString(texte(*genere), Qt::ISODateWithMs);
        if (lu.isValid())
            le = lu;
    }
    const auto simple = [&](const char *nom, const QString &chemin, const std::optional<Query> &query) {
        if (const Json *contenu = section(instantane, nom))
            _memoriser(chemin, *contenu, query, le);
        else
            _base.effacerEtats(cle(chemin, query));
    };

    _base.transaction([&] {
        simple("notifications", QStringLiteral("/notifications"), std::nullopt);
        simple("mes_autorisations", QStringLiteral("/reserve/mes-autorisations"), std::nullopt);
        simple("reserve", QStringLiteral("/reserve"), std::nullopt);
        simple("audit", QStringLiteral("/gestion/audit"), std::nullopt);

        _base.effacerEtats(prefixeCache + QStringLiteral("/transferts"));
        if (const Json *transferts = section(instantane, "transferts")) {
            const Json items = elements(*transferts, "transferts");
            _memoriser(QStringLiteral("/transferts"), sansDetails(*transferts, "transferts", items, "lignes"),
                       std::nullopt, le);
            const auto gerer = transferts->find("peut_gerer");
            const bool peutGerer = gerer != transferts->end() && *gerer == true;
            for (const Json &item : items) {
                const Json detail = {{"transfert", item}, {"peut_gerer", peutGerer}};
                _memoriser(QStringLiteral("/transferts/") + texte(item.value("uuid", Json())), detail, std::nullopt,
                           le);
            }
        }

        _base.effacerEtats(prefixeCache + QStringLiteral("/budgets"));
        if (const Json *budgets = section(instantane, "budgets")) {
            const Json items = elements(*budgets, "budgets");
            const auto annee = instantane.find("annee");
            const Query query{{QStringLiteral("annee"),
                               annee != instantane.end() ? texte(*annee) : QString::number(maintenant.date().year())}};
            _memoriser(QStringLiteral("/budgets"), sansDetails(*budgets, "budgets", items, "detail"), query, le);
            for (const Json &item : items) {
                const auto detail = item.find("detail");
                if (detail != item.end() && detail->is_object())
                    _memoriser(QStringLiteral("/budgets/") + texte(item.value("uuid", Json())), *detail, std::nullopt,
                               le);
            }
        }

        simple("projets", QStringLiteral("/gestion/projets"), std::nullopt);
        simple("regularisations", cheminRegularisations, regularisationsDemandees);

        for (const OutboxOp &decision : decisionsNonEnvoyees(_base)) {
            const Json payload = Json::parse(decision.payload().toStdString(), nullptr, false);
            _appliquer({.type = decision.type(), .payload = payload.is_object() ? payload : Json::object()});
        }

        _base.ecrireEtat(QStringLiteral("gestion.instantane_le"), horodatageLocal(maintenant));
        _base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QString());
    });
}

QString GestionAvancee::cle(const QString &chemin, const std::optional<Query> &query)
{
    // The same entry whatever order the caller gives its parameters in.
    Query triee = query.value_or(Query());
    std::sort(triee.begin(), triee.end());
    QStringList paires;
    for (const auto &[nom, valeur] : triee)
        paires.append(nom + QLatin1Char('=') + valeur);
    return prefixeCache + chemin + QLatin1Char('?') + paires.join(QLatin1Char('&'));
}

void GestionAvancee::_memoriser(const QString &chemin, const Json &reponse, const std::optional<Query> &query,
                                const QDateTime &le)
{
    const Json entree = {{"le", le.toString(Qt::ISODateWithMs).toStdString()}, {"donnees", reponse}};
    _base.ecrireEtat(cle(chemin, query), QString::fromStdString(entree.dump()));
}

std::optional<OperationGestion> GestionAvancee::operationPour(const QString &chemin, const std::optional<Json> &corps)
{
    static const QRegularExpression decision(
        QRegularExpression::anchoredPattern(QStringLiteral("/regularisations-cloture/([^/]+)/decision")));
    const QRegularExpressionMatch trouve = decision.match(chemin);
    if (!trouve.hasMatch())
        return std::nullopt;
    const Json corpsLu = corps && corps->is_object() ? *corps : Json::object();
    Json payload = {{"uuid", trouve.captured(1).toStdString()}, {"decision", corpsLu.value("decision", Json())}};
    if (const auto motif = corpsLu.find("motif");
        motif != corpsLu.end() && motif->is_string() && !motif->get_ref<const std::string &>().empty())
        payload["motif"] = *motif;
    return OperationGestion{.type = typeDecisionRegularisation, .payload = std::move(payload)};
}

void GestionAvancee::memoriser(const QString &chemin, const std::optional<Query> &query, const Json &reponse)
{
    _memoriser(chemin, reponse, query, _horloge().toLocalTime());
}

bool GestionAvancee::decisionsEnAttente()
{
    return !decisionsNonEnvoyees(_base).empty();
}

void GestionAvancee::enfiler(const OperationGestion &operation)
{
    _base.transaction([&] {
        mettreEnFile(_base, {.opUuid = _nouvelUuid(),
                             .type = operation.type,
                             .payload = operation.payload,
                             .annulation = std::nullopt,
                             .creeLe = _horloge()});
        _appliquer(operation);
        _base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QStringLiteral("1"));
    });
}

void GestionAvancee::_appliquer(const OperationGestion &operation)
{
    if (operation.type != typeDecisionRegularisation)
        return;
    const QString cleListe = cle(cheminRegularisations, regularisationsDemandees);
    const auto texte = _base.lireEtat(cleListe);
    if (!texte)
        return;
    Json entree = Json::parse(texte->toStdString(), nullptr, false);
    if (!entree.is_object() || !entree.contains("donnees") || !entree["donnees"].is_object())
        return;
    Json &donnees = entree["donnees"];
    const auto liste = donnees.find("regularisations");
    if (liste == donnees.end() || !liste->is_array())
        return;
    const Json uuid = operation.payload.value("uuid", Json());
    Json restantes = Json::array();
    for (const Json &demande : *liste) {
        if (!demande.is_object() || demande.value("uuid", Json()) != uuid)
            restantes.push_back(demande);
    }
    *liste = std::move(restantes);
    _base.ecrireEtat(cleListe, QString::fromStdString(entree.dump()));
}
