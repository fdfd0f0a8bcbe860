/*
 * Holds the safe's lines and the authorisations in memory and answers the reserve routes from
 * them. Each request first meets _barrage, which can drop the connection or refuse the session; a
 * withdrawal or raise then goes through _agir, which changes one of the two quantities and lets
 * deduire work out the rest and the status. The lists are built from the same objects at each
 * request, so they show the change at once.
 */
#include "tests/serveur/reserve_essai.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const QString racine = QStringLiteral("/api/v1/reserve");

// Quantities are compared to the thousandth, as they are typed.
constexpr double tolerance = 0.0005;

QString texteDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

double nombreDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_number() ? valeur->get<double>() : 0.0;
}

// The remaining quantity and the status that follow from the quantities.
void deduire(Json &autorisation)
{
    // Never negative, even when a little more than the rest was taken. With 5 authorised and 3
    // used the rest is 2 and the status "active"; with 5 used it is 0 and "epuisee".
    const double restant
        = std::max(0.0, nombreDe(autorisation, "quantite_autorisee") - nombreDe(autorisation, "quantite_utilisee"));
    autorisation["restant"] = restant;
    const bool epuisee = restant < tolerance;
    autorisation["statut"] = epuisee ? "epuisee" : "active";
    autorisation["statut_libelle"] = epuisee ? "Épuisée" : "Active";
}

} // namespace

ReserveEssai::ReserveEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee)
    : _serveur(serveur)
    , _autorisee(std::move(autorisee))
{
    _serveur.repondreSelon("GET", racine, [this](const RequeteRecue &requete) { return _reserve(requete); });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/mes-autorisations"),
                           [this](const RequeteRecue &requete) { return _miennes(requete); });
}

void ReserveEssai::ajouterLigne(Json ligne)
{
    _lignes.push_back(std::move(ligne));
}

void ReserveEssai::ajouterAutorisation(Json autorisation, bool mienne)
{
    // A status the test gives is kept: the server may use other words.
    if (!autorisation.contains("statut"))
        deduire(autorisation);
    else if (!autorisation.contains("restant"))
        autorisation["restant"]
            = std::max(0.0, nombreDe(autorisation, "quantite_autorisee") - nombreDe(autorisation, "quantite_utilisee"));
    // Read before the object is moved into the list; the routes below are made from it.
    const QString uuid = texteDe(autorisation, "uuid");
    _autorisations.push_back({std::move(autorisation), mienne});
    // Both verbs share _agir; uuid and verbe are captured by value because the handler runs long
    // after this loop.
    for (const char *nom : {"retirer", "rallonge"}) {
        const QString verbe = QString::fromLatin1(nom);
        _serveur.repondreSelon(
            "POST", racine + QStringLiteral("/autorisations/") + uuid + QLatin1Char('/') + verbe,
            [this, uuid, verbe](const RequeteRecue &requete) { return _agir(requete, uuid, verbe); });
    }
}

void ReserveEssai::couper()
{
    _coupe = true;
}

void ReserveEssai::retablir()
{
    // Brings back the connection only; the effect of perdreReponses stays on.
    _coupe = false;
}

void ReserveEssai::perdreReponses()
{
    _perdre = true;
}

Json ReserveEssai::autorisation(const QString &uuid) const
{
    // Gives a copy: a caller that changes it does not change what the server holds.
    for (const Autorisation &autorisation : _autorisations) {
        if (texteDe(autorisation.objet, "uuid") == uuid)
            return autorisation.objet;
    }
    return Json();
}

std::optional<ReponseEssai> ReserveEssai::_barrage(const RequeteRecue &requete) const
{
    // The cut comes before the session check, since without network not even a 401 would arrive.
    if (_coupe)
        return ReponseEssai {.couper = true};
    if (_autorisee && !_autorisee(requete))
        return ReponseEssai::json(401, {{"message", "Session expiree."}});
    return std::nullopt;
}

Json ReserveEssai::_liste(bool miennesSeules) const
{
    Json liste = Json::array();
    for (const Autorisation &autorisation : _autorisations) {
        // An authorisation of another user appears in the full list only.
        if (!miennesSeules || autorisation.mienne)
            liste.push_back(autorisation.objet);
    }
    return liste;
}

Json ReserveEssai::reserve() const
{
    return {{"reserves", _lignes}, {"autorisations", _liste(false)}};
}

Json ReserveEssai::miennes() const
{
    return {{"autorisations", _liste(true)}};
}

ReponseEssai ReserveEssai::_reserve(const RequeteRecue &requete) const
{
    if (auto barrage = _barrage(requete))
        return std::move(*barrage);
    return ReponseEssai::json(200, reserve());
}

ReponseEssai ReserveEssai::_miennes(const RequeteRecue &requete) const
{
    if (auto barrage = _barrage(requete))
        return std::move(*barrage);
    return ReponseEssai::json(200, miennes());
}

ReponseEssai ReserveEssai::_agir(const RequeteRecue &requete, const QString &uuid, const QString &verbe)
{
    if (auto barrage = _barrage(requete))
        return std::move(*barrage);
    const Json corps = Json::parse(requete.corps.cbegin(), requete.corps.cend(), nullptr, false);
    // Recorded before the checks, so demandes() also shows requests refused below, with a body
    // that could not be read kept as a discarded value. Those stopped by _barrage are not in it.
    _demandes.push_back({uuid, verbe, corps});
    // An unreadable body or a missing quantity counts as 0 and is refused like a quantity that is
    // not positive.
    const double quantite = corps.is_object() ? nombreDe(corps, "quantite") : 0.0;
    if (quantite <= 0)
        return ReponseEssai::json(422, {{"message", "La quantite doit etre positive."}});
    const auto trouvee = std::find_if(_autorisations.begin(), _autorisations.end(),
                                      [&](const Autorisation &a) { return texteDe(a.objet, "uuid") == uuid; });
    // The search finds an entry: this route exists only for a uuid that was added, and no entry is
    // ever removed.
    Json &autorisation = trouvee->objet;
    if (verbe == QLatin1String("retirer")) {
        // Any other status blocks the withdrawal, including a word the test chose itself.
        if (texteDe(autorisation, "statut") != QLatin1String("active"))
            return ReponseEssai::json(409, {{"message", "Cette autorisation n'est plus active."}});
        // The margin absorbs rounding: with 2 left, 2.0004 passes and 2.001 is refused.
        if (quantite > nombreDe(autorisation, "restant") + tolerance)
            return ReponseEssai::json(422, {{"message", "Quantite superieure au reste autorise."}});
        autorisation["quantite_utilisee"] = nombreDe(autorisation, "quantite_utilisee") + quantite;
    } else {
        autorisation["quantite_autorisee"] = nombreDe(autorisation, "quantite_autorisee") + quantite;
    }
    // Runs after both verbs, so a raise makes a used-up authorisation active again: 5 used of 5,
    // raised by 1, leaves 1. A status given by the test is replaced here too.
    deduire(autorisation);
    // Checked last, once the quantities are changed; dropping the connection earlier would look
    // the same to the workstation but leave nothing carried out.
    if (_perdre)
        return {.couper = true};
    return ReponseEssai::json(200, {{"ok", true}, {"autorisation", autorisation}});
}
