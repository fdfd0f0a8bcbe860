#pragma once

#include "tests/serveur/serveur_essai.h"

#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The server's stock transfers on a local test server: the list (GET
// "/transferts"), one transfer with its lines (GET "/transferts/<uuid>") and
// its three actions (POST "/transferts/<uuid>/envoyer|recevoir|annuler").
// Transfers are added by the test or made from the operations a workstation
// pushed; the statuses go brouillon → envoye → recu, or to annule.
class TransfertsEssai
{
public:
    // Requests that autorisee turns down get 401.
    explicit TransfertsEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee = {});

    // Names the server gives the stores and products of pushed transfers.
    void nommerMagasin(const QString &uuid, const QString &nom);
    void nommerProduit(const QString &uuid, const QString &nom);

    // A transfer as the detail shows it, "lignes" included; its "numero",
    // "statut_libelle", "date" and names are filled in when it has none.
    void ajouter(nlohmann::ordered_json transfert);
    // Whether the user may create and act on transfers (true at first).
    void autoriserGestion(bool peutGerer);
    // The network goes: no request reaches the server (ServeurEssai::couperReseau).
    void couper();
    void retablir();

    // A pushed operation: "transfert.creer", "transfert.envoyer",
    // "transfert.recevoir" or "transfert.annuler"; others are left.
    void appliquer(const QString &type, const nlohmann::ordered_json &payload);

    // The snapshot's section: the list with every transfer's lines.
    nlohmann::ordered_json section() const;
    // The transfer as the server holds it now; null when unknown.
    nlohmann::ordered_json transfert(const QString &uuid) const;
    // How many times each transfer was created from a push.
    int creations(const QString &uuid) const { return _creations.value(uuid); }

private:
    // The answer when the request goes no further: cut, or not signed in.
    std::optional<ReponseEssai> _garde(const RequeteRecue &requete) const;
    ReponseEssai _liste(const RequeteRecue &requete) const;
    ReponseEssai _detail(const QString &uuid, const RequeteRecue &requete) const;
    ReponseEssai _agir(const QString &uuid, const QString &verbe, const RequeteRecue &requete);
    // Empty when done, else the refusal's status and message.
    std::optional<std::pair<int, QString>> _appliquerAction(const QString &uuid, const QString &verbe,
                                                            const nlohmann::ordered_json &corps);
    nlohmann::ordered_json *_trouver(const QString &uuid);
    QString _nomMagasin(const nlohmann::ordered_json &uuid) const;

    ServeurEssai &_serveur;
    std::function<bool(const RequeteRecue &)> _autorisee;
    bool _peutGerer = true;
    // Newest first, as the server lists them.
    std::vector<nlohmann::ordered_json> _transferts;
    QHash<QString, QString> _magasins;
    QHash<QString, QString> _produits;
    QHash<QString, int> _creations;
};
