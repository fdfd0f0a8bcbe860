#include "gestion_avancee.h"

#include "app_database.h"
#include "donnees_exception.h"
#include "donnees_serveur.h"
#include "horodatage.h"

namespace {

const QString prefixeCache = QStringLiteral("cache.avance.");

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
                               QStringLiteral("Instantane de gestion illisible : \"%1\" n'est pas une liste.")
                                   .arg(QString::fromLatin1(liste)));
    for (const Json &element : *membre)
        if (!element.is_object())
            throw DonneesException(DonneesServeur::codeRefus,
                                   QStringLiteral("Instantane de gestion illisible : un element de \"%1\" n'est "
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
            _base.effacerEtats(_cle(chemin, query));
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
        simple("regularisations", QStringLiteral("/regularisations-cloture"),
               Query{{QStringLiteral("statut"), QStringLiteral("demandee")}});

        _base.ecrireEtat(QStringLiteral("gestion.instantane_le"), horodatageLocal(maintenant));
        _base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QString());
    });
}

QString GestionAvancee::_cle(const QString &chemin, const std::optional<Query> &query)
{
    QStringList paires;
    if (query)
        for (auto it = query->cbegin(); it != query->cend(); ++it)
            paires.append(it.key() + QLatin1Char('=') + it.value());
    return prefixeCache + chemin + QLatin1Char('?') + paires.join(QLatin1Char('&'));
}

void GestionAvancee::_memoriser(const QString &chemin, const Json &reponse, const std::optional<Query> &query,
                                const QDateTime &le)
{
    const Json entree = {{"le", le.toString(Qt::ISODateWithMs).toStdString()}, {"donnees", reponse}};
    _base.ecrireEtat(_cle(chemin, query), QString::fromStdString(entree.dump()));
}
