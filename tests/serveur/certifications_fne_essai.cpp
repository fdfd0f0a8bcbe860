/*
 * Queues certification and credit-note requests and answers them when the test calls certifier or
 * refuser. Requests come in through the push route or recevoir; _repondre turns every waiting one
 * into a change, appends the changes to _journal and returns them. The pull route serves that
 * journal, so an answer is visible there only after one of those two calls. The handlers capture
 * this, so the object must stay in place while the server can call them.
 */
#include "tests/serveur/certifications_fne_essai.h"

#include <QUrlQuery>

using Json = nlohmann::ordered_json;

CertificationsFneEssai::CertificationsFneEssai(ServeurEssai &serveur)
{
    serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"), [this](const RequeteRecue &requete) {
        const Json corps = requete.json();
        Json resultats = Json::array();
        for (const Json &operation : corps.at("operations")) {
            recevoir(operation.value("type", std::string()), operation.at("payload"));
            resultats.push_back({{"op_uuid", operation.at("op_uuid")}, {"statut", "ok"}});
        }
        return ReponseEssai::json(200, {{"resultats", resultats}});
    });
    serveur.repondreSelon("GET", QStringLiteral("/api/v1/sync/pull"), [this](const RequeteRecue &requete) {
        const qint64 taille = qint64(_journal.size());
        // The cursor is a position in the journal: with 5 entries, since=2 gives entries 2 to 4
        // and a cursor of 5. A value out of range is clamped, so one past the end gives an empty
        // page.
        const qint64 depuis = std::clamp<qint64>(requete.query.queryItemValue(QStringLiteral("since")).toLongLong(),
                                                 0, taille);
        Json page = Json::array();
        for (qint64 i = depuis; i < taille; ++i)
            page.push_back(_journal[size_t(i)]);
        return ReponseEssai::json(200, {{"changements", page}, {"curseur", taille}, {"a_suite", false}});
    });
}

void CertificationsFneEssai::recevoir(const std::string &type, const Json &payload)
{
    if (type != "fne.certifier" && type != "fne.avoir")
        return;
    _sansReponse.emplace_back(type, payload);
    ++_demandes;
}

Json CertificationsFneEssai::certifier(const QString &reference)
{
    return _repondre([&](Json &donnees) {
        donnees["statut"] = "succes";
        // _repondre has already raised _reponses, so the first answer gets suffix 1. Refusals use
        // up numbers too: after one refusal, the next reference ends in 2.
        donnees["reference"] = QStringLiteral("%1-%2").arg(reference).arg(_reponses).toStdString();
        donnees["token"] = QStringLiteral("jeton-%1").arg(_reponses).toStdString();
    });
}

Json CertificationsFneEssai::refuser(const QString &code, const QString &message)
{
    return _repondre([&](Json &donnees) {
        donnees["statut"] = "erreur";
        donnees["code_erreur"] = code.toStdString();
        donnees["message_erreur"] = message.toStdString();
    });
}

Json CertificationsFneEssai::_repondre(const std::function<void(Json &donnees)> &issue)
{
    Json changements = Json::array();
    for (const auto &[type, payload] : _sansReponse) {
        ++_reponses;
        const std::string uuid = "fne-" + std::to_string(_reponses);
        // A credit note names the certification it credits; the server
        // knows the sale behind it.
        const bool avoir = type == "fne.avoir";
        // A credit note for an unknown certification gets an empty sale uuid instead of failing.
        const Json vente = avoir ? _ventes.value(payload.at("certification_uuid").get<std::string>(), Json(""))
                                 : payload.at("vente_uuid");
        // Recorded before the outcome is set, so a refused certification is remembered as well.
        if (!avoir)
            _ventes[uuid] = vente;
        // The minute is the answer number modulo 10: answer 3 is dated 10:03, answer 10 goes back
        // to 10:00, so dates follow the order only up to the ninth.
        Json donnees = {{"uuid", uuid},
                        {"vente_uuid", vente},
                        {"invoice_type", avoir ? "refund" : "sale"},
                        {"environnement", "test"},
                        {"created_at", "2026-03-29T10:0" + std::to_string(_reponses % 10) + ":00Z"}};
        if (avoir)
            donnees["certification_origine_uuid"] = payload.at("certification_uuid");
        issue(donnees);
        changements.push_back({{"table", "fne_certifications"}, {"uuid", uuid}, {"operation", "upsert"}, {"data", donnees}});
    }
    // Each request is answered once; calling again with nothing new returns an empty array.
    _sansReponse.clear();
    _journal.insert(_journal.end(), changements.begin(), changements.end());
    return changements;
}
