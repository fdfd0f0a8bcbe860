#include "gestion_service.h"

#include "adresse_email.h"
#include "champs_modifiables.h"
#include "gestion_exception.h"
#include "valeurs_changement.h"

namespace {

using Json = GestionService::Json;

GestionException emailInvalide()
{
    return GestionException(QStringLiteral("email_invalide"), QStringLiteral("Adresse e-mail invalide."));
}

ClientLocal clientExistant(AppDatabase &db, const QString &uuid)
{
    const auto &table = db.clientsLocaux();
    const auto trouves = db.selectionner(table, {.condition = table.uuid().egal(uuid)});
    if (trouves.empty())
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Client introuvable."));
    return trouves.front();
}

} // namespace

void GestionService::_validerClient(const QString &nom, const std::optional<QString> &email)
{
    if (nom.trimmed().isEmpty())
        throw GestionException(QStringLiteral("nom_requis"), QStringLiteral("Le nom est obligatoire."));
    if (const auto propre = _vide(email); propre && !adresseEmailValide(*propre))
        throw emailInvalide();
}

QString GestionService::creerClient(const SaisieClient &client)
{
    _exiger({QStringLiteral("clients.create")});
    _validerClient(client.nom, client.email);

    AppDatabase &db = _base();
    const auto &table = db.clientsLocaux();
    const QString uuid = _nouvelUuid();
    const QString nom = client.nom.trimmed();
    const auto telephone = _vide(client.telephone);
    const auto email = _vide(client.email);
    const auto adresse = _vide(client.adresse);
    const auto ncc = _vide(client.ncc);
    const Json payload = {{"uuid", uuid.toStdString()},         {"nom", nom.toStdString()},
                          {"telephone", jsonTexte(telephone)}, {"email", jsonTexte(email)},
                          {"adresse", jsonTexte(adresse)},     {"ncc", jsonTexte(ncc)}};
    _operer(
        [&] {
            db.inserer(table, ClientsLocauxCompanion::insert(
                                  uuid, nom, {.telephone = telephone, .email = email, .adresse = adresse, .ncc = ncc}));
        },
        [&] { return _snap(table, uuid, std::nullopt); }, payload, QStringLiteral("client.creer"));
    return uuid;
}

void GestionService::modifierClient(const QString &uuid, const Json &champs)
{
    _exiger({QStringLiteral("clients.edit")});
    AppDatabase &db = _base();
    const ClientLocal avant = clientExistant(db, uuid);
    exigerChampsModifiables(champs, {QStringLiteral("nom"), QStringLiteral("telephone"), QStringLiteral("email"),
                                     QStringLiteral("adresse"), QStringLiteral("ncc"), QStringLiteral("statut")});

    const auto donne = [&](const char *cle) { return champs.contains(cle); };
    const auto nettoye = [&](const char *cle, const std::optional<QString> &stocke) {
        return donne(cle) ? _vide(texteChamp(champs, cle)) : stocke;
    };
    // A name that is no text counts as none.
    const QString nom = donne("nom") ? texteChamp(champs, "nom").value_or(QString()).trimmed() : avant.nom();
    const auto email = nettoye("email", avant.email());
    const bool emailPasTexte = donne("email") && !champs.at("email").is_string() && !champs.at("email").is_null();
    _validerClient(nom, emailPasTexte ? std::nullopt : email);
    if (emailPasTexte)
        throw emailInvalide();
    exigerTextes(champs, {QStringLiteral("telephone"), QStringLiteral("adresse"), QStringLiteral("ncc"),
                          QStringLiteral("statut")});
    const auto telephone = nettoye("telephone", avant.telephone());
    const auto adresse = nettoye("adresse", avant.adresse());
    const auto ncc = nettoye("ncc", avant.ncc());
    const QString statut = texteChamp(champs, "statut").value_or(avant.statut());

    Json changes = Json::object();
    if (nom != avant.nom())
        changes["nom"] = nom.toStdString();
    const std::pair<const char *, std::pair<std::optional<QString>, std::optional<QString>>> textes[] = {
        {"email", {email, avant.email()}},
        {"telephone", {telephone, avant.telephone()}},
        {"adresse", {adresse, avant.adresse()}},
        {"ncc", {ncc, avant.ncc()}},
    };
    for (const auto &[cle, valeurs] : textes) {
        if (valeurs.first != valeurs.second)
            changes[cle] = jsonTexte(valeurs.first);
    }
    if (statut != avant.statut())
        changes["statut"] = statut.toStdString();
    if (changes.empty())
        return;

    const auto &table = db.clientsLocaux();
    const ClientsLocauxCompanion apres{
        .nom = nom, .telephone = telephone, .email = email, .adresse = adresse, .statut = statut, .ncc = ncc};
    const Json payload = {{"uuid", uuid.toStdString()}, {"champs", changes}};
    _operer([&] { db.mettreAJour(table, apres, table.uuid().egal(uuid)); },
            [&] { return _snap(table, uuid, std::optional<ClientLocal>(avant)); }, payload,
            QStringLiteral("client.modifier"));
}

void GestionService::supprimerClient(const QString &uuid)
{
    _exiger({QStringLiteral("clients.delete")});
    AppDatabase &db = _base();
    const ClientLocal avant = clientExistant(db, uuid);
    const auto &table = db.clientsLocaux();
    _operer([&] { db.supprimer(table, table.uuid().egal(uuid)); },
            [&] { return _snap(table, uuid, std::optional<ClientLocal>(avant)); }, Json{{"uuid", uuid.toStdString()}},
            QStringLiteral("client.supprimer"));
}
