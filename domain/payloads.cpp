/*
 * Turns local rows and values into the JSON bodies of the operations sent to the server. Small
 * helpers give text, times and amounts one form throughout, so the builders differ mainly in their
 * keys. Nothing is checked or worked out again here: a sale's totals come from its row, not from
 * adding up its lines. The JSON type keeps insertion order, so the order of the assignments is the
 * order of the keys in the text.
 */
#include "domain/payloads.h"

#include "domain/monnaie.h"

namespace {

using Json = nlohmann::ordered_json;

// Gives UTF-8, the encoding the JSON library expects of its strings; its dump() throws on anything
// else by default.
std::string texte(const QString &valeur)
{
    return valeur.toStdString();
}

// QDateTime counts no microseconds, so the three further digits never apply.
std::string enUtc(const QDateTime &moment)
{
    // The quoted Z is plain text, not a conversion, so toUTC() has to come first: 14:05:09.007 at
    // UTC+2 gives 12:05:09.007Z.
    return texte(moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")));
}

Json ligneDe(const VenteLigneLocale &ligne, const Monnaie &monnaie)
{
    Json objet = Json::object();
    objet["uuid"] = texte(ligne.uuid());
    objet["produit_uuid"] = texte(ligne.produitUuid());
    // Thousandths back to units, 1500 giving 1.5; without the cast the integer division would give
    // 1.
    objet["quantite"] = double(ligne.quantiteMilli()) / 1000;
    objet["prix_unitaire"] = monnaie.versServeur(ligne.prixUnitaireMineur());
    objet["remise"] = monnaie.versServeur(ligne.remiseMineur());
    // Hundredths back to the rate itself: 1925 is sent as 19.25.
    objet["tva_taux"] = double(ligne.tvaBp()) / 100;
    objet["total"] = monnaie.versServeur(ligne.totalMineur());
    if (ligne.offerte())
        objet["offerte"] = true;
    if (ligne.promotionUuid())
        objet["promotion_uuid"] = texte(*ligne.promotionUuid());
    return objet;
}

} // namespace

// Reads the rows without changing them. The lists keep the order the caller gives them, and the
// currency must be the one the stored minor units count in, since every amount is scaled by it.
Json payloadVente(const std::vector<VenteLigneLocale> &lignes, const Monnaie &monnaie,
                  const std::vector<VentePaiementLocal> &paiements, const std::vector<VenteReductionLocale> &reductions,
                  const VenteLocale &vente)
{
    const bool directe = vente.sessionUuid() == QLatin1String("direct");
    Json payload = Json::object();
    payload["uuid"] = texte(vente.uuid());
    payload["numero"] = texte(vente.numero());
    payload["magasin_code"] = texte(vente.magasinCode());
    payload["vendue_le"] = enUtc(vente.venduLe());
    payload["devise_code"] = texte(vente.deviseCode());
    payload["taux_devise"] = vente.tauxDevise();
    if (vente.deviseEncaisseeCode())
        payload["devise_encaissement"] = texte(*vente.deviseEncaisseeCode());
    if (vente.clientUuid())
        payload["client_uuid"] = texte(*vente.clientUuid());
    if (vente.contexteUuid())
        payload["contexte_uuid"] = texte(*vente.contexteUuid());
    // Json() is null: a direct sale keeps the key with a null value, whereas the optional keys
    // above are left out altogether.
    payload["session_uuid"] = directe ? Json() : Json(texte(vente.sessionUuid()));
    if (directe)
        payload["type_caisse"] = "directe";
    payload["montant_ht"] = monnaie.versServeur(vente.montantHtMineur());
    payload["montant_tva"] = monnaie.versServeur(vente.montantTvaMineur());
    payload["total_ttc"] = monnaie.versServeur(vente.totalMineur());
    payload["monnaie_rendue"] = monnaie.versServeur(vente.monnaieRendueMineur());
    // A zero discount on the whole sale leaves the key out, while each line sends its own discount
    // even at 0.
    if (vente.remiseMineur() > 0)
        payload["remise"] = monnaie.versServeur(vente.remiseMineur());

    // An explicit array, so that no lines gives [] where a default Json would give null. The
    // payments do the same; the reductions drop their key when empty.
    Json objetsLignes = Json::array();
    for (const VenteLigneLocale &ligne : lignes)
        objetsLignes.push_back(ligneDe(ligne, monnaie));
    payload["lignes"] = std::move(objetsLignes);
    if (!reductions.empty()) {
        Json objets = Json::array();
        for (const VenteReductionLocale &reduction : reductions) {
            Json objet = Json::object();
            objet["uuid"] = texte(reduction.uuid());
            objet["promotion_uuid"] = texte(reduction.promotionUuid());
            objet["montant"] = monnaie.versServeur(reduction.montantMineur());
            objets.push_back(std::move(objet));
        }
        payload["reductions"] = std::move(objets);
    }
    Json objetsPaiements = Json::array();
    for (const VentePaiementLocal &paiement : paiements) {
        Json objet = Json::object();
        objet["uuid"] = texte(paiement.uuid());
        objet["moyen_code"] = texte(paiement.moyenCode());
        objet["montant"] = monnaie.versServeur(paiement.montantMineur());
        if (paiement.reference())
            objet["reference"] = texte(*paiement.reference());
        objetsPaiements.push_back(std::move(objet));
    }
    payload["paiements"] = std::move(objetsPaiements);
    return payload;
}

Json payloadSessionOuvrir(const SessionCaisseLocale &session, const Monnaie &monnaie)
{
    Json payload = Json::object();
    payload["uuid"] = texte(session.uuid());
    payload["magasin_code"] = texte(session.magasinCode());
    payload["devise_code"] = texte(session.deviseCode());
    payload["fond_initial"] = monnaie.versServeur(session.fondInitialMineur());
    payload["ouverte_le"] = enUtc(session.ouverteLe());
    return payload;
}

// Takes no session row: the uuid has to be that of the session being closed, and the amount and
// time are sent as the caller passes them.
Json payloadSessionFermer(qint64 declareMineur, const QDateTime &fermeeLe, const Monnaie &monnaie,
                          const QString &sessionUuid)
{
    Json payload = Json::object();
    payload["uuid"] = texte(sessionUuid);
    payload["fermee_le"] = enUtc(fermeeLe);
    payload["montant_declare"] = monnaie.versServeur(declareMineur);
    return payload;
}

// The uuid key is the request's own identifier and session_uuid the session it corrects. Three
// parameters in a row are strings, so two swapped in a call would still compile.
Json payloadRegularisationDemander(const Monnaie &monnaie, qint64 montantMineur, const QString &motif,
                                   const QString &sessionUuid, const QString &regularisationUuid)
{
    Json payload = Json::object();
    payload["uuid"] = texte(regularisationUuid);
    payload["session_uuid"] = texte(sessionUuid);
    payload["montant_corrige"] = monnaie.versServeur(montantMineur);
    payload["motif"] = texte(motif);
    return payload;
}
