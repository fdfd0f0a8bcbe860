/*
 * Creates and changes stores in the local database while keeping their names unique and at least
 * one of them active when a store is deactivated. nomPris and unAutreActif judge a list of stores
 * already read, so they see the state before the change. modifierMagasin takes a partial JSON
 * object, checks it field by field, gathers the differences and stops when there are none. Both
 * methods finish with ContexteLocal::operer, given a payload, a snapshot and the lambda that
 * writes the table.
 */
#include "gestion/gestion_magasins.h"

#include "data/app_database.h"
#include "gestion/champs_modifiables.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "data/instantane_annulation.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <algorithm>

namespace {

using Json = ContexteLocal::Json;

// The two status texts a changed status may take; they are compared with the rows, where the
// status is a text too.
const QString actif = texteDe(MagasinLocalStatut::actif);
const QString inactif = texteDe(MagasinLocalStatut::inactif);

GestionException nomRequis()
{
    return GestionException(QStringLiteral("nom_requis"), QStringLiteral("Le nom doit contenir au moins 2 caractères."));
}

GestionException magasinExistant()
{
    return GestionException(QStringLiteral("magasin_existant"), QStringLiteral("Un magasin porte déjà ce nom."));
}

// Names are unique whatever the case and the status; sauf is the store being renamed.
bool nomPris(const std::vector<MagasinLocal> &magasins, const QString &nom, const QString &sauf = {})
{
    // Lower-cased once ahead of the loop. "Centre" and "CENTRE" both give "centre" and therefore
    // clash.
    const QString cherche = nom.toLower();
    return std::any_of(magasins.begin(), magasins.end(), [&](const MagasinLocal &magasin) {
        return magasin.uuid() != sauf && magasin.nom().toLower() == cherche;
    });
}

// Leaves out the store itself, whose row still reads active while its deactivation is being
// judged.
bool unAutreActif(const std::vector<MagasinLocal> &magasins, const QString &uuid)
{
    return std::any_of(magasins.begin(), magasins.end(), [&](const MagasinLocal &magasin) {
        return magasin.uuid() != uuid && magasin.statut() == actif;
    });
}

} // namespace

GestionMagasins::GestionMagasins(const ContexteLocal &contexte)
    : _contexte(contexte)
{
}

QString GestionMagasins::creerMagasin(const QString &nom, const QString &adresse, const QString &telephone)
{
    _contexte.exiger({droits::societe_edit});
    AppDatabase &db = _contexte.base();
    const auto &table = db.magasinsLocaux();
    const QString nomPropre = nom.trimmed();
    // Counted after trimming: " A " has size 1 and is refused, "AB" passes.
    if (nomPropre.size() < 2)
        throw nomRequis();
    if (nomPris(db.selectionner(table), nomPropre))
        throw magasinExistant();

    const QString uuid = _contexte.nouvelUuid();
    // The cleaned address and telephone go to both the payload and the row, so the two carry the
    // same values.
    const auto adressePropre = texteNettoye(adresse);
    const auto telephonePropre = texteNettoye(telephone);
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", nomPropre.toStdString()},
                          {"adresse", jsonTexte(adressePropre)},
                          {"telephone", jsonTexte(telephonePropre)}};
    const auto ligne =
        MagasinsLocauxCompanion::insert(uuid, nomPropre, {.adresse = adressePropre, .telephone = telephonePropre});
    _contexte.operer(types_operation::magasin_creer, payload, InstantaneAnnulation::entree(table, uuid, std::nullopt),
                     [&] { db.inserer(table, ligne); });
    return uuid;
}

void GestionMagasins::modifierMagasin(const QString &uuid, const Json &champs)
{
    _contexte.exiger({droits::societe_edit});
    AppDatabase &db = _contexte.base();
    const auto &table = db.magasinsLocaux();
    const auto trouve = table.trouver(uuid);
    if (!trouve)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Magasin introuvable."));
    // Refers to the row inside trouve, which lives until the method ends; nothing may reset trouve
    // before then.
    const MagasinLocal &avant = *trouve;
    exigerChampsModifiables(champs, {QStringLiteral("nom"), QStringLiteral("statut"), QStringLiteral("adresse"),
                                     QStringLiteral("telephone"), QStringLiteral("gestion_stock")});
    // Read once for both the name test and the last active store test, so the two rest on the same
    // list.
    const auto magasins = db.selectionner(table);
    const auto donne = [&](const char *cle) { return champs.contains(cle); };
    Json changes = Json::object();

    // A name that is no text counts as none.
    const QString nom = donne("nom") ? texteChamp(champs, "nom").value_or(QString()).trimmed() : avant.nom();
    if (nom.size() < 2)
        throw nomRequis();
    // Uniqueness is tested just for a name that differs. The store's own uuid is excepted, so
    // "centre" can become "Centre".
    if (nom != avant.nom()) {
        if (nomPris(magasins, nom, uuid))
            throw magasinExistant();
        changes["nom"] = nom.toStdString();
    }

    // A null status counts as not given and keeps the stored one.
    const bool statutDonne = donne("statut") && !champs.at("statut").is_null();
    // Kept as JSON so that a value of another type can be compared without a conversion: 1 differs
    // from any stored text and so enters the checks below.
    const Json statutJson = statutDonne ? champs.at("statut") : Json(avant.statut().toStdString());
    if (statutJson != Json(avant.statut().toStdString())) {
        const auto statut = texteChamp(champs, "statut");
        // When texteChamp finds no text, the empty optional equals neither status, so the value is
        // refused here and statut can be dereferenced further down.
        if (statut != actif && statut != inactif)
            throw GestionException(QStringLiteral("statut_invalide"), QStringLiteral("Statut invalide."));
        // With one store active and another inactive, deactivating the first is refused;
        // activating a store needs no such test.
        if (statut == inactif && !unAutreActif(magasins, uuid))
            throw GestionException(QStringLiteral("dernier_magasin"),
                                   QStringLiteral("Il doit rester au moins un magasin actif."));
        changes["statut"] = statut->toStdString();
    }
    // Certain to be a text by now: either it equals the stored status or it passed the check
    // against the two known ones. Moved above that check, get would throw a JSON error on a
    // number.
    const QString statut = QString::fromStdString(statutJson.get<std::string>());

    // Runs before either key is read, so that a value of the wrong type is not mistaken for a
    // cleared text.
    exigerTextes(champs, {QStringLiteral("adresse"), QStringLiteral("telephone")});
    const auto adresse = donne("adresse") ? texteNettoye(texteChamp(champs, "adresse")) : avant.adresse();
    if (adresse != avant.adresse())
        changes["adresse"] = jsonTexte(adresse);
    const auto telephone = donne("telephone") ? texteNettoye(texteChamp(champs, "telephone")) : avant.telephone();
    if (telephone != avant.telephone())
        changes["telephone"] = jsonTexte(telephone);

    // Takes a JSON true or false and nothing else: 1, "true" and null are refused, so null does
    // not mean "unchanged" here as it does for the status. This also lets get<bool> below run
    // without a type error.
    if (donne("gestion_stock") && !champs.at("gestion_stock").is_boolean())
        throw GestionException(QStringLiteral("valeur_invalide"),
                               QStringLiteral("Vrai ou faux attendu pour : gestion_stock."));
    const bool gestionStock = donne("gestion_stock") ? champs.at("gestion_stock").get<bool>() : avant.gestionStock();
    if (gestionStock != avant.gestionStock())
        changes["gestion_stock"] = gestionStock;

    if (changes.empty())
        return;
    // The row gets all five values, those absent from champs being the stored ones, while the
    // payload keeps to the differences.
    const MagasinsLocauxCompanion apres{
        .nom = nom, .statut = statut, .gestionStock = gestionStock, .adresse = adresse, .telephone = telephone};
    const Json payload = {{"uuid", uuid.toStdString()}, {"champs", changes}};
    // avant is copied into an optional for the snapshot, which thus holds the store as it was
    // before the lambda updates it.
    _contexte.operer(types_operation::magasin_modifier, payload,
                     InstantaneAnnulation::entree(table, uuid, std::optional<MagasinLocal>(avant)),
                     [&] { db.mettreAJour(table, apres, table.uuid().egal(uuid)); });
}
