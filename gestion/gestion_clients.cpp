/*
 * Creates, changes and deletes customers in the local database. creerClient starts from the typed
 * texts of a form, while modifierClient takes a partial JSON object in which an absent key keeps
 * the stored value. Both pass the name and e-mail through _valider before they build a payload.
 * clientExistant supplies the row that a change or a deletion starts from, and that same row feeds
 * the snapshot given to ContexteLocal::operer along with the lambda that writes the table.
 */
#include "gestion/gestion_clients.h"

#include "gestion/adresse_email.h"
#include "data/app_database.h"
#include "gestion/champs_modifiables.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "data/instantane_annulation.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ContexteLocal::Json;

// Shared by _valider and modifierClient, so a malformed address and a value that is not text meet
// the same refusal.
GestionException emailInvalide()
{
    return GestionException(QStringLiteral("email_invalide"), QStringLiteral("Adresse e-mail invalide."));
}

// Throws instead of giving an empty optional, so the callers use the row without testing it.
ClientLocal clientExistant(AppDatabase &db, const QString &uuid)
{
    auto client = db.clientsLocaux().trouver(uuid);
    if (!client)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Client introuvable."));
    return std::move(*client);
}

} // namespace

GestionClients::GestionClients(const ContexteLocal &contexte)
    : _contexte(contexte)
{
}

// The name is tested first, so it is the one reported when both are bad. Nothing cleaned is handed
// back: the callers clean the values again for themselves.
void GestionClients::_valider(const QString &nom, const std::optional<QString> &email)
{
    if (nom.trimmed().isEmpty())
        throw GestionException(QStringLiteral("nom_requis"), QStringLiteral("Le nom est obligatoire."));
    // An e-mail that cleans to none skips the address test, which keeps the field optional.
    if (const auto propre = texteNettoye(email); propre && !adresseEmailValide(*propre))
        throw emailInvalide();
}

QString GestionClients::creerClient(const SaisieClient &client)
{
    _contexte.exiger({droits::clients_create});
    _valider(client.nom, client.email);

    AppDatabase &db = _contexte.base();
    const auto &table = db.clientsLocaux();
    const QString uuid = _contexte.nouvelUuid();
    // The cleaned texts are computed once and serve both the payload and the row, so the two
    // cannot disagree.
    const QString nom = client.nom.trimmed();
    const auto telephone = texteNettoye(client.telephone);
    const auto email = texteNettoye(client.email);
    const auto adresse = texteNettoye(client.adresse);
    const auto ncc = texteNettoye(client.ncc);
    const Json payload = {{"uuid", uuid.toStdString()},         {"nom", nom.toStdString()},
                          {"telephone", jsonTexte(telephone)}, {"email", jsonTexte(email)},
                          {"adresse", jsonTexte(adresse)},     {"ncc", jsonTexte(ncc)}};
    const auto ligne = ClientsLocauxCompanion::insert(
        uuid, nom, {.telephone = telephone, .email = email, .adresse = adresse, .ncc = ncc});
    _contexte.operer(types_operation::client_creer, payload, InstantaneAnnulation::entree(table, uuid, std::nullopt),
                     [&] { db.inserer(table, ligne); });
    return uuid;
}

void GestionClients::modifierClient(const QString &uuid, const Json &champs)
{
    _contexte.exiger({droits::clients_edit});
    AppDatabase &db = _contexte.base();
    const ClientLocal avant = clientExistant(db, uuid);
    exigerChampsModifiables(champs, {QStringLiteral("nom"), QStringLiteral("telephone"), QStringLiteral("email"),
                                     QStringLiteral("adresse"), QStringLiteral("ncc"), QStringLiteral("statut")});

    const auto donne = [&](const char *cle) { return champs.contains(cle); };
    // Tells an absent key from a present one: without "ncc" in champs the stored text stays, and
    // with it the given value replaces the stored one, even when it cleans to none.
    const auto nettoye = [&](const char *cle, const std::optional<QString> &stocke) {
        return donne(cle) ? texteNettoye(texteChamp(champs, cle)) : stocke;
    };
    // A name that is no text counts as none.
    const QString nom = donne("nom") ? texteChamp(champs, "nom").value_or(QString()).trimmed() : avant.nom();
    const auto email = nettoye("email", avant.email());
    // Looks at the raw JSON, since a number such as 12 must not pass for an absent address. Null
    // is left out of the test because it is a legal way to clear the field.
    const bool emailPasTexte = donne("email") && !champs.at("email").is_string() && !champs.at("email").is_null();
    // A value that is not text is withheld from _valider so that the name is still judged first: a
    // blank name with e-mail 12 gives "nom_requis", and a good name with it gives "email_invalide"
    // just below.
    _valider(nom, emailPasTexte ? std::nullopt : email);
    if (emailPasTexte)
        throw emailInvalide();
    // Placed before these four keys are read, and after the name and e-mail checks, whose refusals
    // therefore come first.
    exigerTextes(champs, {QStringLiteral("telephone"), QStringLiteral("adresse"), QStringLiteral("ncc"),
                          QStringLiteral("statut")});
    const auto telephone = nettoye("telephone", avant.telephone());
    const auto adresse = nettoye("adresse", avant.adresse());
    const auto ncc = nettoye("ncc", avant.ncc());
    // Unlike the other texts, the status cannot be cleared: when texteChamp yields none, the
    // stored status stays.
    const QString statut = texteChamp(champs, "statut").value_or(avant.statut());

    Json changes = Json::object();
    if (nom != avant.nom())
        changes["nom"] = nom.toStdString();
    // Each entry holds the payload key, then the new value, then the stored one. They are compared
    // as optionals, so none against "0102" is a change and none against none is not.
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
    // The update carries the six values in full, the unchanged ones being those read from avant;
    // the payload has only what differs.
    const ClientsLocauxCompanion apres{
        .nom = nom, .telephone = telephone, .email = email, .adresse = adresse, .statut = statut, .ncc = ncc};
    const Json payload = {{"uuid", uuid.toStdString()}, {"champs", changes}};
    _contexte.operer(types_operation::client_modifier, payload,
                     InstantaneAnnulation::entree(table, uuid, std::optional<ClientLocal>(avant)),
                     [&] { db.mettreAJour(table, apres, table.uuid().egal(uuid)); });
}

void GestionClients::supprimerClient(const QString &uuid)
{
    _contexte.exiger({droits::clients_delete});
    AppDatabase &db = _contexte.base();
    // Serves twice: an unknown uuid is refused here, and the row is kept for the snapshot before
    // the lambda deletes it.
    const ClientLocal avant = clientExistant(db, uuid);
    const auto &table = db.clientsLocaux();
    _contexte.operer(types_operation::client_supprimer, Json{{"uuid", uuid.toStdString()}},
                     InstantaneAnnulation::entree(table, uuid, std::optional<ClientLocal>(avant)),
                     [&] { db.supprimer(table, table.uuid().egal(uuid)); });
}
