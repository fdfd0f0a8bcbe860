/*
 * Creates, edits, activates, deactivates and deletes suppliers in the local database. The public
 * methods share one path: demand the right, check the input and the stored row, then hand
 * ContexteLocal::operer an operation type, a JSON payload, a function that snapshots the row and a
 * function that writes it. Refusals raised here are thrown before operer is called, so a refused
 * request writes nothing. Creation and editing share the text rules of _valider.
 */
#include "stocks/fournisseurs_stock.h"

#include "data/app_database.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "data/instantane_annulation.h"
#include "domain/format_fr.h"
#include "gestion/adresse_email.h"
#include "gestion/champs_modifiables.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "stocks/lectures_stock.h"
#include "stocks/refus_stock.h"

namespace {

using Json = nlohmann::ordered_json;

// Both limits are compared with QString::size(), which counts UTF-16 units: an emoji outside the
// basic plane takes two of them.
constexpr int longueurNom = 100;
constexpr int longueurContact = 30;

Json payloadUuid(const QString &uuid)
{
    return Json{{"uuid", uuid.toStdString()}};
}

} // namespace

FournisseursStock::FournisseursStock(const ContexteLocal &contexte, const LecturesStock &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

// Stops at the first broken rule, so the order of the tests decides which refusal is reported. It
// cleans its own copies and returns none, so creer can pass raw input and modifier values already
// cleaned.
void FournisseursStock::_valider(const QString &nom, const std::optional<QString> &contact,
                                 const std::optional<QString> &email)
{
    const QString propre = nom.trimmed();
    if (propre.isEmpty())
        throw refusStock(RefusStock::nomRequis);
    if (propre.size() > longueurNom)
        throw refusStock(RefusStock::nomTropLong);
    // No contact counts as an empty text of size 0 and passes; 30 is accepted, 31 refused.
    if (texteNettoye(contact).value_or(QString()).size() > longueurContact)
        throw refusStock(RefusStock::contactTropLong);
    // The address is tested only if something is left after cleaning, so a supplier may have none.
    if (const auto adresse = texteNettoye(email); adresse && !adresseEmailValide(*adresse))
        throw refusStock(RefusStock::emailInvalide);
}

QString FournisseursStock::creer(const SaisieFournisseur &saisie)
{
    _contexte.exiger({droits::fournisseurs_create});
    _valider(saisie.nom, saisie.contact, saisie.email);

    const auto &table = _db.fournisseursLocaux();
    const QString uuid = _contexte.nouvelUuid();
    const QString nom = saisie.nom.trimmed();
    const auto commune = texteNettoye(saisie.commune);
    const auto contact = texteNettoye(saisie.contact);
    const auto email = texteNettoye(saisie.email);
    // The payload and the local row below are built from the same cleaned values, so they cannot
    // differ by a stray space.
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", nom.toStdString()},
                          {"commune", jsonTexte(commune)},
                          {"contact", jsonTexte(contact)},
                          {"email", jsonTexte(email)}};
    const auto ligne =
        FournisseursLocauxCompanion::insert(uuid, nom, {.commune = commune, .contact = contact, .email = email});
    // The row does not exist yet, hence a snapshot of std::nullopt under its new uuid.
    _contexte.operer(
        types_operation::fournisseur_creer, payload,
        [&] { return std::vector{InstantaneAnnulation::entree(table, uuid, std::nullopt)}; },
        [&] { _db.inserer(table, ligne); });
    return uuid;
}

void FournisseursStock::modifier(const QString &uuid, const Json &champs)
{
    _contexte.exiger({droits::fournisseurs_edit});
    const FournisseurLocal avant = _lectures.fournisseurExistant(uuid);
    exigerChampsModifiables(champs, {QStringLiteral("nom"), QStringLiteral("commune"), QStringLiteral("contact"),
                                     QStringLiteral("email")});
    // A name that is present but null or not a text is refused here, before it is read as text
    // below.
    if (champs.contains("nom") && !champs.at("nom").is_string())
        throw refusStock(RefusStock::nomRequis);
    exigerTextes(champs, {QStringLiteral("commune"), QStringLiteral("contact"), QStringLiteral("email")});

    // An absent key keeps the stored value; a key that is present replaces it, and a blank text
    // clears it to none.
    const auto nouveau = [&](const char *cle, const std::optional<QString> &stocke) {
        return champs.contains(cle) ? texteNettoye(texteChamp(champs, cle)) : stocke;
    };
    const QString nom = champs.contains("nom") ? texteChamp(champs, "nom").value_or(QString()).trimmed() : avant.nom();
    const auto commune = nouveau("commune", avant.commune());
    const auto contact = nouveau("contact", avant.contact());
    const auto email = nouveau("email", avant.email());
    // The merged values are checked, not just the given ones: with a stored contact of 35
    // characters, an edit of the commune alone is refused.
    _valider(nom, contact, email);

    Json changes = Json::object();
    if (nom != avant.nom())
        changes["nom"] = nom.toStdString();
    const std::pair<const char *, std::pair<std::optional<QString>, std::optional<QString>>> textes[] = {
        {"commune", {commune, avant.commune()}},
        {"contact", {contact, avant.contact()}},
        {"email", {email, avant.email()}},
    };
    // Cleaned values are compared, so " Lyon " sent over a stored "Lyon" is no change and stays
    // out of the payload.
    for (const auto &[cle, valeurs] : textes) {
        if (valeurs.first != valeurs.second)
            changes[cle] = jsonTexte(valeurs.first);
    }
    if (changes.empty())
        return;

    const auto &table = _db.fournisseursLocaux();
    const auto apres = FournisseursModifications::modification(nom, commune, contact, email);
    // The payload holds only the differences, while the local update is built from all four merged
    // values. The snapshot reads the row again when its function runs instead of reusing avant.
    _contexte.operer(
        types_operation::fournisseur_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", changes}},
        [&] { return std::vector{InstantaneAnnulation::entree(table, uuid, _lectures.fournisseur(uuid))}; },
        [&] { _db.mettreAJour(table, apres, table.uuid().egal(uuid)); });
}

void FournisseursStock::definirStatut(const QString &uuid, bool actif)
{
    _contexte.exiger({actif ? droits::fournisseurs_activer : droits::fournisseurs_desactiver});
    // Called only for its refusal when the supplier is unknown; the row it returns is dropped.
    _lectures.fournisseurExistant(uuid);
    const auto &table = _db.fournisseursLocaux();
    _contexte.operer(
        actif ? types_operation::fournisseur_activer : types_operation::fournisseur_desactiver, payloadUuid(uuid),
        [&] { return std::vector{InstantaneAnnulation::entree(table, uuid, _lectures.fournisseur(uuid))}; },
        [&] { _db.mettreAJour(table, FournisseursModifications::activation(actif), table.uuid().egal(uuid)); });
}

void FournisseursStock::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::fournisseurs_delete});
    _lectures.fournisseurExistant(uuid);
    const auto &commandes = _db.commandesLocales();
    const auto &bons = _db.bonsLivraisonLocaux();
    // No condition on status, so cancelled orders and notes block the deletion too.
    const size_t nbCommandes = _db.selectionner(commandes, {.condition = commandes.fournisseurUuid().egal(uuid)}).size();
    const size_t nbBons = _db.selectionner(bons, {.condition = bons.fournisseurUuid().egal(uuid)}).size();
    // One link of either kind is enough to refuse, and both counts go into the refusal, even one
    // that is zero. The second plural is spelled out because its s falls on the first word.
    if (nbCommandes > 0 || nbBons > 0)
        throw refusStock(RefusStock::fournisseurLie,
                         {FormatFr::nombre(qint64(nbCommandes), QStringLiteral("commande")),
                          FormatFr::nombre(qint64(nbBons), QStringLiteral("bon de livraison"),
                                           QStringLiteral("bons de livraison"))});
    const auto &table = _db.fournisseursLocaux();
    _contexte.operer(
        types_operation::fournisseur_supprimer, payloadUuid(uuid),
        [&] { return std::vector{InstantaneAnnulation::entree(table, uuid, _lectures.fournisseur(uuid))}; },
        [&] { _db.supprimer(table, table.uuid().egal(uuid)); });
}
