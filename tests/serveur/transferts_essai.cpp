/*
 * Keeps stock transfers in memory and serves them through routes registered on a ServeurEssai.
 * Transfers enter by ajouter, called by a test or by appliquer for a pushed creation, and ajouter
 * also opens the routes of that transfer. Actions from a POST and actions from a push both end in
 * _appliquerAction, so they follow the same status rules. The routes read the stored transfers at
 * the time of the request, so an answer shows the effect of earlier actions.
 */
#include "tests/serveur/transferts_essai.h"

#include <QDateTime>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const QString racine = QStringLiteral("/api/v1/transferts");

// Gives an empty string for a key that is absent, null or not a string, so callers test for
// emptiness and need no type check.
QString texteDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

// A status outside the three tested, an empty one included, gets the draft label.
const char *libelleDe(const QString &statut)
{
    if (statut == QLatin1String("envoye"))
        return "Envoyé";
    if (statut == QLatin1String("recu"))
        return "Reçu";
    if (statut == QLatin1String("annule"))
        return "Annulé";
    return "Brouillon";
}

// Status and label change together here, so that an answer cannot show a label left over from the
// previous status.
void changerStatut(Json &transfert, const char *statut)
{
    transfert["statut"] = statut;
    transfert["statut_libelle"] = libelleDe(QString::fromLatin1(statut));
}

} // namespace

TransfertsEssai::TransfertsEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee)
    : _serveur(serveur)
    , _autorisee(std::move(autorisee))
{
    // The routes capture this, so the object must stay alive and at the same address for as long
    // as the server may answer requests.
    _serveur.repondreSelon("GET", racine, [this](const RequeteRecue &requete) { return _liste(requete); });
}

void TransfertsEssai::nommerMagasin(const QString &uuid, const QString &nom)
{
    _magasins.insert(uuid, nom);
}

void TransfertsEssai::nommerProduit(const QString &uuid, const QString &nom)
{
    _produits.insert(uuid, nom);
}

// Fills in what the caller left out and keeps what it gave. The order matters for the status: it
// gets its default before the label, which is derived from it.
void TransfertsEssai::ajouter(Json transfert)
{
    const QString uuid = texteDe(transfert, "uuid");
    // Numbers from the count of transfers held, padded to four digits: the first gets TR-0001 and,
    // with 12 already held, the next gets TR-0013.
    if (!transfert.contains("numero"))
        transfert["numero"] = QStringLiteral("TR-%1").arg(_transferts.size() + 1, 4, 10, QLatin1Char('0')).toStdString();
    if (!transfert.contains("statut"))
        transfert["statut"] = "brouillon";
    if (!transfert.contains("statut_libelle"))
        transfert["statut_libelle"] = libelleDe(texteDe(transfert, "statut"));
    // An absent source_uuid is passed on as null, which _nomMagasin names as the central stock;
    // the destination works the same way.
    if (!transfert.contains("source"))
        transfert["source"] = _nomMagasin(transfert.value("source_uuid", Json())).toStdString();
    if (!transfert.contains("destination"))
        transfert["destination"] = _nomMagasin(transfert.value("destination_uuid", Json())).toStdString();
    if (!transfert.contains("date"))
        transfert["date"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    if (!transfert.contains("lignes"))
        transfert["lignes"] = Json::array();
    // Inserting at the front keeps the newest first but shifts the others and may move them in
    // memory. The routes below therefore hold the uuid and look the transfer up at each request,
    // instead of keeping an index or a pointer.
    _transferts.insert(_transferts.begin(), std::move(transfert));
    _serveur.repondreSelon("GET", racine + QLatin1Char('/') + uuid,
                           [this, uuid](const RequeteRecue &requete) { return _detail(uuid, requete); });
    for (const char *verbe : {"envoyer", "recevoir", "annuler"}) {
        const QString action = QString::fromLatin1(verbe);
        _serveur.repondreSelon("POST", racine + QLatin1Char('/') + uuid + QLatin1Char('/') + action,
                               [this, uuid, action](const RequeteRecue &requete) { return _agir(uuid, action, requete); });
    }
}

void TransfertsEssai::autoriserGestion(bool peutGerer)
{
    _peutGerer = peutGerer;
}

void TransfertsEssai::couper()
{
    _serveur.couperReseau();
}

void TransfertsEssai::retablir()
{
    _serveur.retablirReseau();
}

void TransfertsEssai::appliquer(const QString &type, const Json &payload)
{
    // Leaves before any lookup by key, since nlohmann's value() throws on anything but an object.
    if (!payload.is_object())
        return;
    const QString uuid = texteDe(payload, "uuid");
    if (type == QLatin1String("transfert.creer")) {
        // Counted before the duplicate check: a creation pushed twice leaves one transfer but a
        // count of 2, which lets a test notice the second push.
        ++_creations[uuid];
        if (_trouver(uuid))
            return;
        Json lignes = Json::array();
        // A product without a registered name is shown by its uuid. recue stays null until a
        // reception fills it in, which tells "not received yet" from a received quantity of 0.
        for (const Json &ligne : payload.value("lignes", Json::array())) {
            const QString produit = texteDe(ligne, "produit_uuid");
            lignes.push_back({{"produit_uuid", produit.toStdString()},
                              {"produit", _produits.value(produit, produit).toStdString()},
                              {"quantite", ligne.value("quantite", Json(0))},
                              {"recue", nullptr}});
        }
        // No number, status or names are given, so ajouter supplies them: the transfer starts as a
        // draft under the next number.
        ajouter({{"uuid", uuid.toStdString()},
                 {"source_uuid", payload.value("source_uuid", Json())},
                 {"destination_uuid", payload.value("destination_uuid", Json())},
                 {"motif", payload.value("motif", Json(""))},
                 {"lignes", std::move(lignes)}});
        return;
    }
    // Cuts the prefix off to get the verb the POST routes use: "transfert.envoyer" becomes
    // "envoyer". The result of the action is not passed on to the caller.
    static const QString prefixe = QStringLiteral("transfert.");
    if (type.startsWith(prefixe))
        _appliquerAction(uuid, type.mid(prefixe.size()), payload);
}

Json TransfertsEssai::section() const
{
    return {{"transferts", _transferts}, {"peut_gerer", _peutGerer}};
}

Json TransfertsEssai::transfert(const QString &uuid) const
{
    const auto trouve = std::find_if(_transferts.begin(), _transferts.end(),
                                     [&](const Json &transfert) { return texteDe(transfert, "uuid") == uuid; });
    return trouve == _transferts.end() ? Json() : *trouve;
}

std::optional<ReponseEssai> TransfertsEssai::_garde(const RequeteRecue &requete) const
{
    // Without an autorisee function every request passes; the test for it comes first because
    // calling an empty std::function throws.
    if (_autorisee && !_autorisee(requete))
        return ReponseEssai::json(401, {{"message", "Session expiree."}});
    return std::nullopt;
}

ReponseEssai TransfertsEssai::_liste(const RequeteRecue &requete) const
{
    if (auto refus = _garde(requete))
        return *refus;
    Json liste = Json::array();
    // Iterates by value on purpose: the lines are erased from the copy, and the stored transfer
    // keeps them for the detail and for section().
    for (Json transfert : _transferts) {
        transfert.erase("lignes");
        liste.push_back(std::move(transfert));
    }
    return ReponseEssai::json(200, {{"transferts", liste}, {"peut_gerer", _peutGerer}});
}

ReponseEssai TransfertsEssai::_detail(const QString &uuid, const RequeteRecue &requete) const
{
    if (auto refus = _garde(requete))
        return *refus;
    return ReponseEssai::json(200, {{"transfert", transfert(uuid)}, {"peut_gerer", _peutGerer}});
}

// Checks run from the general to the particular: 401 for the session, 403 for the right to manage,
// 422 for the body, then the 404, 409 or 422 that _appliquerAction decides.
ReponseEssai TransfertsEssai::_agir(const QString &uuid, const QString &verbe, const RequeteRecue &requete)
{
    if (auto refus = _garde(requete))
        return *refus;
    if (!_peutGerer)
        return ReponseEssai::json(403, {{"code", "droit_insuffisant"},
                                        {"message", "Vous n'avez pas le droit de gérer les transferts."}});
    // An empty body counts as an empty object, since sending a draft needs no data. The last
    // argument, false, makes a parse error give a discarded value instead of an exception; that
    // value is not an object, so it ends in the 422 below.
    const Json corps = requete.corps.isEmpty()
                           ? Json::object()
                           : Json::parse(requete.corps.cbegin(), requete.corps.cend(), nullptr, false);
    if (!corps.is_object())
        return ReponseEssai::json(422, {{"message", "Requete invalide."}});
    if (const auto refus = _appliquerAction(uuid, verbe, corps))
        return ReponseEssai::json(refus->first, {{"message", refus->second.toStdString()}});
    return ReponseEssai::json(200, {{"ok", true}, {"transfert", transfert(uuid)}});
}

// In each branch the refusals come before the first change, so a refused action leaves the
// transfer as it was.
std::optional<std::pair<int, QString>> TransfertsEssai::_appliquerAction(const QString &uuid, const QString &verbe,
                                                                         const Json &corps)
{
    Json *transfert = _trouver(uuid);
    if (!transfert)
        return std::pair{404, QStringLiteral("Transfert introuvable.")};
    const QString statut = texteDe(*transfert, "statut");
    const bool brouillon = statut == QLatin1String("brouillon");
    const bool envoye = statut == QLatin1String("envoye");
    if (verbe == QLatin1String("envoyer")) {
        if (!brouillon)
            return std::pair{409, QStringLiteral("Seul un brouillon peut être envoyé.")};
        changerStatut(*transfert, "envoye");
    } else if (verbe == QLatin1String("recevoir")) {
        if (!envoye)
            return std::pair{409, QStringLiteral("Seul un transfert envoyé peut être reçu.")};
        const auto recues = corps.find("recues");
        for (Json &ligne : (*transfert)["lignes"]) {
            const std::string produit = ligne.value("produit_uuid", std::string());
            const bool donnee = recues != corps.end() && recues->is_object() && recues->contains(produit);
            ligne["recue"] = donnee ? recues->at(produit) : ligne.value("quantite", Json(0));
        }
        changerStatut(*transfert, "recu");
    } else if (verbe == QLatin1String("annuler")) {
        // Drafts and sent transfers can be cancelled; a received or already cancelled one cannot.
        if (!brouillon && !envoye)
            return std::pair{409, QStringLiteral("Ce transfert ne peut plus être annulé.")};
        // A reason made of spaces is refused like a missing one. Passing this test also proves
        // that "motif" exists, which the at() below relies on.
        if (texteDe(corps, "motif").trimmed().isEmpty())
            return std::pair{422, QStringLiteral("Le motif de l'annulation est obligatoire.")};
        changerStatut(*transfert, "annule");
        (*transfert)["motif"] = corps.at("motif");
    } else {
        return std::pair{404, QStringLiteral("Action inconnue.")};
    }
    return std::nullopt;
}

// The pointer goes into the vector, so it must not be kept across a call to ajouter, whose
// insertion can invalidate it.
Json *TransfertsEssai::_trouver(const QString &uuid)
{
    const auto trouve = std::find_if(_transferts.begin(), _transferts.end(),
                                     [&](const Json &transfert) { return texteDe(transfert, "uuid") == uuid; });
    return trouve == _transferts.end() ? nullptr : &*trouve;
}

// Null, an empty string or a non-string stands for the central stock; a store that was not named
// is shown by its uuid.
QString TransfertsEssai::_nomMagasin(const Json &uuid) const
{
    if (!uuid.is_string() || uuid.get_ref<const std::string &>().empty())
        return QStringLiteral("Stock central");
    const QString texte = QString::fromStdString(uuid.get<std::string>());
    return _magasins.value(texte, texte);
}
