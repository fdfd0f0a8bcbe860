#pragma once

#include "tests/serveur/serveur_essai.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

// The product reserve on a local test server: what the safe holds with every
// authorisation (GET "/reserve"), the signed-in user's authorisations (GET
// "/reserve/mes-autorisations"), a withdrawal (POST
// "/reserve/autorisations/<uuid>/retirer") and a raise of the authorised
// quantity (POST ".../rallonge"). The server alone checks what remains.
class ReserveEssai {
public:
    // A withdrawal or raise as the server received it.
    struct Demande {
        QString uuid;
        QString verbe;
        nlohmann::ordered_json corps;
    };

    // Requests that autorisee turns down get 401.
    explicit ReserveEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee = {});

    // A line of the safe: "produit", "quantite_reservee", "non_autorisee".
    void ajouterLigne(nlohmann::ordered_json ligne);
    // An authorisation with its "uuid", "quantite_autorisee" and
    // "quantite_utilisee"; "restant" and the status follow from them.
    // mienne: granted to the signed-in user.
    void ajouterAutorisation(nlohmann::ordered_json autorisation, bool mienne = true);
    // From now on the connection drops before any answer, as without network.
    void couper();
    void retablir();
    // From now on a withdrawal or raise is carried out, then the connection
    // drops before its answer: the workstation cannot know it went through.
    void perdreReponses();

    const std::vector<Demande> &demandes() const { return _demandes; }
    // What GET "/reserve" and GET "/reserve/mes-autorisations" answer now.
    nlohmann::ordered_json reserve() const;
    nlohmann::ordered_json miennes() const;
    // The authorisation of that uuid as the server holds it now; null when unknown.
    nlohmann::ordered_json autorisation(const QString &uuid) const;

private:
    struct Autorisation {
        nlohmann::ordered_json objet;
        bool mienne;
    };

    std::optional<ReponseEssai> _barrage(const RequeteRecue &requete) const;
    ReponseEssai _reserve(const RequeteRecue &requete) const;
    ReponseEssai _miennes(const RequeteRecue &requete) const;
    ReponseEssai _agir(const RequeteRecue &requete, const QString &uuid, const QString &verbe);
    nlohmann::ordered_json _liste(bool miennesSeules) const;

    ServeurEssai &_serveur;
    std::function<bool(const RequeteRecue &)> _autorisee;
    bool _coupe = false;
    bool _perdre = false;
    nlohmann::ordered_json _lignes = nlohmann::ordered_json::array();
    std::vector<Autorisation> _autorisations;
    std::vector<Demande> _demandes;
};
