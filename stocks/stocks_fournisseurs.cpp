/*
 * Creates, edits, activates, deactivates and deletes suppliers in the local database. Each public
 * operation checks its right, tests its input or the stored supplier, then passes _operer the
 * write, a snapshot function, a JSON payload and an operation type. Creation and editing share the
 * same field checks, and both store the trimmed name and cleaned optional texts rather than the
 * raw input. An edit sends only the fields that really changed, and a deletion is refused while
 * orders or delivery notes refer to the supplier.
 */
#include "stocks/stocks_service.h"

#include "data/app_database.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "gestion/adresse_email.h"
#include "gestion/champs_modifiables.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int longueurNom = 100;
constexpr int longueurContact = 30;

GestionException nomRequis()
{
    return GestionException(QStringLiteral("nom_requis"), QStringLiteral("Le nom est obligatoire."));
}

Json payloadUuid(const QString &uuid)
{
    return Json{{"uuid", uuid.toStdString()}};
}

} // namespace

std::optional<FournisseurLocal> StocksService::_fournisseur(const QString &uuid)
{
    return _db.fournisseursLocaux().trouver(uuid);
}

FournisseurLocal StocksService::_fournisseurExistant(const QString &uuid)
{
    auto fournisseur = _fournisseur(uuid);
    if (!fournisseur)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Fournisseur introuvable."));
    return std::move(*fournisseur);
}

// Checks lengths on the cleaned texts, so spaces around a name do not count: 100 letters between
// spaces pass, 101 fail. The contact and the e-mail are optional: an absent one passes, and an
// e-mail is tested only if cleaning leaves a text.
void StocksService::_validerFournisseur(const QString &nom, const std::optional<QString> &contact,
                                        const std::optional<QString> &email)
{
    const QString propre = nom.trimmed();
    if (propre.isEmpty())
        throw nomRequis();
    if (propre.size() > longueurNom)
        throw GestionException(QStringLiteral("nom_trop_long"), QStringLiteral("Le nom est trop long (100 caractères)."));
    if (texteNettoye(contact).value_or(QString()).size() > longueurContact)
        throw GestionException(QStringLiteral("contact_trop_long"),
                               QStringLiteral("Le contact est trop long (30 caractères)."));
    if (const auto adresse = texteNettoye(email); adresse && !adresseEmailValide(*adresse))
        throw GestionException(QStringLiteral("email_invalide"), QStringLiteral("Adresse e-mail invalide."));
}

QString StocksService::creerFournisseur(const SaisieFournisseur &saisie)
{
    _exiger({droits::fournisseurs_create});
    _validerFournisseur(saisie.nom, saisie.contact, saisie.email);

    const auto &table = _db.fournisseursLocaux();
    const QString uuid = _uuid();
    const QString nom = saisie.nom.trimmed();
    const auto commune = texteNettoye(saisie.commune);
    const auto contact = texteNettoye(saisie.contact);
    const auto email = texteNettoye(saisie.email);
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", nom.toStdString()},
                          {"commune", jsonTexte(commune)},
                          {"contact", jsonTexte(contact)},
                          {"email", jsonTexte(email)}};
    const auto ligne =
        FournisseursLocauxCompanion::insert(uuid, nom, {.commune = commune, .contact = contact, .email = email});
    // The snapshot is nullopt because the row does not exist before the insert.
    _operer([&] { _db.inserer(table, ligne); }, [&] { return std::vector{_snap(table, uuid, std::nullopt)}; },
            payload, types_operation::fournisseur_creer);
    return uuid;
}

// champs holds only the fields to change; a key left out keeps its stored value.
void StocksService::modifierFournisseur(const QString &uuid, const Json &champs)
{
    _exiger({droits::fournisseurs_edit});
    const FournisseurLocal avant = _fournisseurExistant(uuid);
    exigerChampsModifiables(champs, {QStringLiteral("nom"), QStringLiteral("commune"), QStringLiteral("contact"),
                                     QStringLiteral("email")});
    // A name that is present must be a string, so a JSON null is refused, whereas leaving the key
    // out is allowed.
    if (champs.contains("nom") && !champs.at("nom").is_string())
        throw nomRequis();
    exigerTextes(champs, {QStringLiteral("commune"), QStringLiteral("contact"), QStringLiteral("email")});

    // Picks the cleaned new text when the key is present and the stored one otherwise, so only a
    // key that is present can change a field.
    const auto nouveau = [&](const char *cle, const std::optional<QString> &stocke) {
        return champs.contains(cle) ? texteNettoye(texteChamp(champs, cle)) : stocke;
    };
    const QString nom = champs.contains("nom") ? texteChamp(champs, "nom").value_or(QString()).trimmed() : avant.nom();
    const auto commune = nouveau("commune", avant.commune());
    const auto contact = nouveau("contact", avant.contact());
    const auto email = nouveau("email", avant.email());
    // Validates the merged result, not just the fields sent, so a stored value that breaks a rule
    // blocks the edit even when it was not touched.
    _validerFournisseur(nom, contact, email);

    // Keeps only real differences after cleaning: retyping the same name with a trailing space
    // adds nothing here.
    Json changes = Json::object();
    if (nom != avant.nom())
        changes["nom"] = nom.toStdString();
    const std::pair<const char *, std::pair<std::optional<QString>, std::optional<QString>>> textes[] = {
        {"commune", {commune, avant.commune()}},
        {"contact", {contact, avant.contact()}},
        {"email", {email, avant.email()}},
    };
    for (const auto &[cle, valeurs] : textes) {
        if (valeurs.first != valeurs.second)
            changes[cle] = jsonTexte(valeurs.first);
    }
    // Without a difference the method ends here, so _operer is not called at all.
    if (changes.empty())
        return;

    const auto &table = _db.fournisseursLocaux();
    // The local write receives all four merged values, while the payload carries only the changed
    // ones.
    const auto apres = FournisseursModifications::modification(nom, commune, contact, email);
    _operer([&] { _db.mettreAJour(table, apres, table.uuid().egal(uuid)); },
            [&] { return std::vector{_snap(table, uuid, _fournisseur(uuid))}; },
            Json{{"uuid", uuid.toStdString()}, {"champs", changes}}, types_operation::fournisseur_modifier);
}

void StocksService::definirStatutFournisseur(const QString &uuid, bool actif)
{
    // Activating and deactivating need different rights, chosen by the requested state and not by
    // the current one; asking for the state already held still runs the operation.
    _exiger({actif ? droits::fournisseurs_activer : droits::fournisseurs_desactiver});
    _fournisseurExistant(uuid);
    const auto &table = _db.fournisseursLocaux();
    _operer([&] { _db.mettreAJour(table, FournisseursModifications::activation(actif), table.uuid().egal(uuid)); },
            [&] { return std::vector{_snap(table, uuid, _fournisseur(uuid))}; }, payloadUuid(uuid),
            actif ? types_operation::fournisseur_activer : types_operation::fournisseur_desactiver);
}

void StocksService::supprimerFournisseur(const QString &uuid)
{
    _exiger({droits::fournisseurs_delete});
    _fournisseurExistant(uuid);
    const auto &commandes = _db.commandesLocales();
    const auto &bons = _db.bonsLivraisonLocaux();
    // The counts feed both the test and the message. No status filter applies, so cancelled notes
    // also block the deletion.
    const size_t nbCommandes = _db.selectionner(commandes, {.condition = commandes.fournisseurUuid().egal(uuid)}).size();
    const size_t nbBons = _db.selectionner(bons, {.condition = bons.fournisseurUuid().egal(uuid)}).size();
    if (nbCommandes > 0 || nbBons > 0)
        throw GestionException(QStringLiteral("fournisseur_lie"),
                               QStringLiteral("Suppression impossible : ce fournisseur est lié à %1 commande(s) et %2 "
                                              "bon(s) de livraison. Désactivez-le plutôt.")
                                   .arg(nbCommandes)
                                   .arg(nbBons));
    const auto &table = _db.fournisseursLocaux();
    _operer([&] { _db.supprimer(table, table.uuid().egal(uuid)); },
            [&] { return std::vector{_snap(table, uuid, _fournisseur(uuid))}; }, payloadUuid(uuid),
            types_operation::fournisseur_supprimer);
}
