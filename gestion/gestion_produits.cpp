/*
 * Creates, changes and deletes catalogue products, working from the local tables. Creation and
 * modification share _valider, then add the checks that belong to one of them. A modification
 * first goes through resoudre, which merges the requested changes into the stored row, so the
 * checks, the payload and the local write start from one set of values. The three public methods
 * end in ContexteLocal::operer, which receives the server payload, a snapshot of the row as it was
 * and a function that does the local writes. Prices stay in minor units and quantities in
 * thousandths locally, and are converted only when put in the payload.
 */
#include "gestion/gestion_produits.h"

#include "data/app_database.h"
#include "gestion/champs_modifiables.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "data/instantane_annulation.h"
#include "domain/monnaie_de_base.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ContexteLocal::Json;

// Compared exactly, case included: "composant" is accepted, "Composant" and "plat" are refused.
// These strings are stored and sent as they are, and modifierProduit tests "Plat" and "Menu" by
// the same spelling, so a change here must be made there too.
const QStringList typesProduit = {QStringLiteral("Simple"), QStringLiteral("Plat"), QStringLiteral("Menu"),
                                  QStringLiteral("composant")};

GestionException introuvable()
{
    return {QStringLiteral("introuvable"), QStringLiteral("Produit introuvable.")};
}

GestionException libelleRequis()
{
    return {QStringLiteral("libelle_requis"), QStringLiteral("Le libelle est obligatoire.")};
}

// Serves both as the error thrown for a negative price and as the refusal handed to entierChange
// for the price keys, so both cases reach the caller under one code.
GestionException prixInvalide()
{
    return {QStringLiteral("prix_invalide"), QStringLiteral("Un prix ne peut pas être négatif.")};
}

GestionException seuilInvalide()
{
    return {QStringLiteral("quantite_invalide"), QStringLiteral("Le seuil d'alerte ne peut pas être négatif.")};
}

GestionException familleInconnue()
{
    return {QStringLiteral("famille_inconnue"), QStringLiteral("Famille inconnue.")};
}

GestionException tvaInconnue()
{
    return {QStringLiteral("tva_inconnue"), QStringLiteral("Taux de TVA inconnu.")};
}

GestionException categorieInconnue()
{
    return {QStringLiteral("categorie_inconnue"), QStringLiteral("Catégorie inconnue.")};
}

GestionException statutInvalide()
{
    return {QStringLiteral("statut_invalide"), QStringLiteral("Statut invalide.")};
}

GestionException typeInvalide()
{
    return {QStringLiteral("type_produit_invalide"), QStringLiteral("Type de produit invalide.")};
}

// Fields whose only rule is their JSON type.
GestionException texteAttendu(const char *cle)
{
    return {QStringLiteral("valeur_invalide"), QStringLiteral("Texte attendu pour : %1.").arg(QLatin1String(cle))};
}

GestionException booleenAttendu(const char *cle)
{
    return {QStringLiteral("valeur_invalide"),
            QStringLiteral("Vrai ou faux attendu pour : %1.").arg(QLatin1String(cle))};
}

// None becomes an explicit JSON null, which keeps the key in the payload and so tells a cleared
// value from one that was not sent.
Json texteOuNul(const std::optional<QString> &texte)
{
    return texte ? Json(texte->toStdString()) : Json();
}

// Thousandths to units: 1500 gives 1.5 and 250 gives 0.25. The division is done on doubles, since
// an integer division would drop the fraction.
double quantiteServeur(qint64 milli)
{
    return double(milli) / 1000.0;
}

// The product as a modification leaves it.
struct ValeursProduit
{
    QString libelle;
    std::optional<QString> codebarre;
    std::optional<QString> familleUuid;
    std::optional<QString> tvaCode;
    qint64 prixAchatMineur;
    qint64 prixVenteMineur;
    qint64 prixAchatHtMineur;
    // None means no threshold, which differs from a threshold of 0.
    std::optional<qint64> quantiteAlerteMilli;
    // May hold a text that is not a known status until modifierProduit has checked the request.
    QString statut;
    QString typeProduit;
    bool gestionStock;
    std::optional<QString> categorieUuid;
};

// Merges the request into the stored row without touching the database. Fields absent from
// changements keep their stored value. Only the form of the values is dealt with here; ranges,
// existence and uniqueness are left to the caller, so the result must not be written before those
// checks.
ValeursProduit resoudre(const ProduitLocal &avant, const Json &changements)
{
    const auto donne = [&](const char *cle) { return changements.contains(cle); };
    // A null keeps the stored value.
    const auto texteGarde = [&](const char *cle, const QString &stocke, const GestionException &refus) {
        // The result has two levels of optional: the outer one is empty when there is no change,
        // the inner one when the change is null. The first value_or covers the absent key, the
        // second the null.
        return texteOuNulChange(changements, cle, refus).value_or(stocke).value_or(stocke);
    };
    // A null clears the stored value.
    const auto texteEfface = [&](const char *cle, const std::optional<QString> &stocke,
                                 const GestionException &refus) {
        // A single value_or fills in only for an absent key, so a given null comes through as
        // none.
        return texteOuNulChange(changements, cle, refus).value_or(stocke);
    };

    // The threshold tests for its key instead of using value_or like the prices: an empty result
    // under a given key has to clear the threshold, while for a price it falls back on the stored
    // one.
    ValeursProduit v{
        .libelle = avant.libelle(),
        .codebarre = avant.codebarre(),
        .familleUuid = texteEfface("famille_uuid", avant.familleUuid(), familleInconnue()),
        .tvaCode = texteEfface("tva_code", avant.tvaCode(), tvaInconnue()),
        .prixAchatMineur = entierChange(changements, "prix_achat_mineur", prixInvalide()).value_or(avant.prixAchatMineur()),
        .prixVenteMineur = entierChange(changements, "prix_vente_mineur", prixInvalide()).value_or(avant.prixVenteMineur()),
        .prixAchatHtMineur =
            entierChange(changements, "prix_achat_ht_mineur", prixInvalide()).value_or(avant.prixAchatHtMineur()),
        .quantiteAlerteMilli = donne("quantite_alerte_milli")
            ? entierChange(changements, "quantite_alerte_milli", seuilInvalide())
            : avant.quantiteAlerteMilli(),
        .statut = avant.statut(),
        .typeProduit = texteGarde("type_produit", avant.typeProduit(), typeInvalide()),
        .gestionStock = booleenChange(changements, "gestion_stock", booleenAttendu("gestion_stock"))
                            .value_or(avant.gestionStock()),
        .categorieUuid = texteEfface("categorie_uuid", avant.categorieUuid(), categorieInconnue()),
    };
    // A null label leaves the stored one in place, but a blank one is trimmed to an empty text,
    // which _valider then refuses: "  " is an error, not a way to say no change.
    if (const auto libelle = texteOuNulChange(changements, "libelle", libelleRequis()); libelle && *libelle)
        v.libelle = (*libelle)->trimmed();
    // Cleaned before it is compared or stored: " 123 " becomes "123", and a blank or null code
    // becomes none, which removes the barcode.
    if (const auto codebarre = texteOuNulChange(changements, "codebarre", texteAttendu("codebarre")))
        v.codebarre = texteNettoye(*codebarre);
    // A status that is not a string is skipped here without an error; modifierProduit looks at the
    // raw request again and refuses it.
    if (const auto statut = changements.find("statut"); statut != changements.end() && statut->is_string())
        v.statut = QString::fromStdString(statut->get<std::string>());
    return v;
}

} // namespace

GestionProduits::GestionProduits(const ContexteLocal &contexte)
    : _contexte(contexte)
{
}

// Throws at the first rule broken, in the order label, prices, barcode, family, tax rate, so a
// request with several errors reports one. It only reads, and must run before operer is called.
void GestionProduits::_valider(const std::optional<QString> &codebarre, const std::optional<QString> &familleUuid,
                               const QString &libelle, qint64 prixAchatMineur, qint64 prixVenteMineur,
                               const std::optional<QString> &tvaCode, const std::optional<QString> &sauf) const
{
    if (libelle.trimmed().isEmpty())
        throw libelleRequis();
    if (prixAchatMineur < 0 || prixVenteMineur < 0)
        throw prixInvalide();
    AppDatabase &db = _contexte.base();
    // Cleaned again because creerProduit passes the code as typed. A blank code counts as none and
    // skips the search, so products without a barcode do not clash with each other.
    if (const auto code = texteNettoye(codebarre)) {
        const auto &produits = db.produitsLocaux();
        Condition meme = produits.codebarre().egal(*code);
        if (sauf)
            meme = meme && produits.uuid().different(*sauf);
        // One matching row is enough to refuse, hence the limit of 1.
        if (!db.selectionner(produits, {.condition = meme, .limite = 1}).empty())
            throw GestionException(QStringLiteral("codebarre_deja_utilise"),
                                   QStringLiteral("Ce code-barres est déjà utilisé par un autre produit."));
    }
    // None is a valid choice for both the family and the tax rate; only a given one has to exist
    // in the local tables.
    if (familleUuid && !db.famillesLocales().trouver(*familleUuid))
        throw familleInconnue();
    if (tvaCode && !db.tvasLocales().trouver(*tvaCode))
        throw tvaInconnue();
}

// Rights come first, then the checks, and only then is a uuid drawn. That uuid is made here, so
// the local row, the payload and the returned value name the same product without waiting for the
// server.
QString GestionProduits::creerProduit(const ProduitSaisie &saisie)
{
    _contexte.exiger({droits::products_create});
    _valider(saisie.codebarre, std::nullopt, saisie.libelle, saisie.prixAchatMineur, saisie.prixVenteMineur,
             saisie.tvaCode);
    if (!typesProduit.contains(saisie.typeProduit))
        throw typeInvalide();
    if (saisie.stockInitialMilli < 0)
        throw GestionException(QStringLiteral("quantite_invalide"),
                               QStringLiteral("Le stock initial ne peut pas être négatif."));

    AppDatabase &db = _contexte.base();
    const Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    const QString uuid = _contexte.nouvelUuid();
    const QString libelle = saisie.libelle.trimmed();
    const std::optional<QString> codebarre = texteNettoye(saisie.codebarre);

    // The family is always null at creation, as in the local row below, and is set later through
    // modifierProduit. The label and barcode are the cleaned values, so both sides hold the same
    // text.
    Json payload{{"uuid", uuid.toStdString()},
                 {"libelle", libelle.toStdString()},
                 {"codebarre", texteOuNul(codebarre)},
                 {"famille_uuid", nullptr},
                 {"unite", texteOuNul(saisie.unite)},
                 {"tva_code", texteOuNul(saisie.tvaCode)},
                 {"prixachatttc", monnaie.versServeur(saisie.prixAchatMineur)},
                 {"prixachatht", monnaie.versServeur(saisie.prixAchatHtMineur)},
                 {"prixdeventettc", monnaie.versServeur(saisie.prixVenteMineur)},
                 {"type_produit", saisie.typeProduit.toStdString()},
                 {"gestion_stock", saisie.gestionStock}};
    // Unlike the barcode or the unit, which are sent as null when missing, the category, threshold
    // and initial stock have their keys left out.
    if (saisie.categorieUuid)
        payload["categorie_uuid"] = saisie.categorieUuid->toStdString();
    if (saisie.quantiteAlerteMilli)
        payload["quantitealerte"] = quantiteServeur(*saisie.quantiteAlerteMilli);
    // A stock of 0 is not sent, while the local row stores it as 0. A stock of 2500 is stored as
    // 2500 and sent as 2.5.
    if (saisie.stockInitialMilli > 0)
        payload["quantite_initiale"] = quantiteServeur(saisie.stockInitialMilli);

    const auto &table = db.produitsLocaux();
    const auto ligne = ProduitsLocauxCompanion::insert(uuid, libelle,
                                                       {.codebarre = codebarre,
                                                        .familleUuid = std::nullopt,
                                                        .unite = saisie.unite,
                                                        .tvaCode = saisie.tvaCode,
                                                        .prixAchatMineur = saisie.prixAchatMineur,
                                                        .prixVenteMineur = saisie.prixVenteMineur,
                                                        .prixAchatHtMineur = saisie.prixAchatHtMineur,
                                                        .quantiteAlerteMilli = saisie.quantiteAlerteMilli,
                                                        .stockMilli = saisie.stockInitialMilli,
                                                        .categorieUuid = saisie.categorieUuid,
                                                        .typeProduit = saisie.typeProduit,
                                                        .gestionStock = saisie.gestionStock});
    // The empty ProduitLocal in the snapshot records that no row existed under this uuid before
    // the operation.
    _contexte.operer(types_operation::produit_creer, payload,
                     InstantaneAnnulation::entree(table, uuid, std::optional<ProduitLocal>()),
                     [&] { db.inserer(table, ligne); });
    return uuid;
}

// Checks the merged product, not just the fields named in the request, so stored values go through
// the same rules. Only real differences are sent, and a request that changes nothing ends without
// an operation.
void GestionProduits::modifierProduit(const QString &uuid, const Json &changements)
{
    _contexte.exiger({droits::products_edit});
    AppDatabase &db = _contexte.base();
    const auto &table = db.produitsLocaux();
    const auto trouve = table.trouver(uuid);
    if (!trouve)
        throw introuvable();
    const ProduitLocal &avant = *trouve;
    exigerChampsModifiables(changements,
                            {QStringLiteral("libelle"), QStringLiteral("codebarre"), QStringLiteral("famille_uuid"),
                             QStringLiteral("unite"), QStringLiteral("tva_code"), QStringLiteral("prix_achat_mineur"),
                             QStringLiteral("prix_achat_ht_mineur"), QStringLiteral("prix_vente_mineur"),
                             QStringLiteral("quantite_alerte_milli"), QStringLiteral("statut"),
                             QStringLiteral("type_produit"), QStringLiteral("gestion_stock"),
                             QStringLiteral("categorie_uuid")});

    const Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    const ValeursProduit apres = resoudre(avant, changements);
    const bool uniteDonnee = changements.contains("unite");
    // The dereference relies on uniteDonnee: it is reached only when the key is present. The inner
    // optional may still be none, which clears the unit.
    const std::optional<QString> unite =
        uniteDonnee ? *texteOuNulChange(changements, "unite", texteAttendu("unite")) : avant.unite();

    // _valider receives neither prixAchatHtMineur nor the threshold, so their sign is checked
    // here. A threshold of none passes.
    if (apres.prixAchatHtMineur < 0)
        throw prixInvalide();
    if (apres.quantiteAlerteMilli && *apres.quantiteAlerteMilli < 0)
        throw seuilInvalide();
    // Passing uuid leaves this product out of the barcode search; otherwise saving it with its own
    // barcode unchanged would be refused.
    _valider(apres.codebarre, apres.familleUuid, apres.libelle, apres.prixAchatMineur, apres.prixVenteMineur,
             apres.tvaCode, uuid);
    // Reads the request rather than apres, because resoudre drops a status that is not a string. A
    // null is refused here too, whereas a null type_produit keeps the stored type.
    if (const auto statut = changements.find("statut");
        statut != changements.end()
        && !(statut->is_string() && lireProduitLocalStatut(QString::fromStdString(statut->get<std::string>()))))
        throw statutInvalide();
    if (!typesProduit.contains(apres.typeProduit))
        throw typeInvalide();
    const auto &compositions = db.compositionsLocales();
    // Only leaving "Plat" or "Menu" is locked, and only while a composition row has this product
    // as parent. Going from "Plat" to "Menu" is locked as well; "Simple" to "Plat" is not.
    if (apres.typeProduit != avant.typeProduit()
        && (avant.typeProduit() == QLatin1String("Plat") || avant.typeProduit() == QLatin1String("Menu"))
        && !db.selectionner(compositions, {.condition = compositions.parentUuid().egal(uuid), .limite = 1}).empty())
        throw GestionException(QStringLiteral("type_produit_verrouille"),
                               QStringLiteral("Ce plat ou ce menu a une composition : videz-la avant de changer son "
                                              "type."));
    if (apres.categorieUuid && !db.categoriesLocales().trouver(*apres.categorieUuid))
        throw categorieInconnue();

    // Keys follow the server's names, not those of changements: prix_vente_mineur comes in,
    // prixdeventettc goes out. Comparing with avant drops fields given with the value they already
    // had.
    Json champs = Json::object();
    if (apres.libelle != avant.libelle())
        champs["libelle"] = apres.libelle.toStdString();
    if (apres.codebarre != avant.codebarre())
        champs["codebarre"] = texteOuNul(apres.codebarre);
    if (apres.familleUuid != avant.familleUuid())
        champs["famille_uuid"] = texteOuNul(apres.familleUuid);
    if (uniteDonnee && unite != avant.unite())
        champs["unite"] = texteOuNul(unite);
    if (apres.tvaCode != avant.tvaCode())
        champs["tva_code"] = texteOuNul(apres.tvaCode);
    if (apres.prixAchatMineur != avant.prixAchatMineur())
        champs["prixachatttc"] = monnaie.versServeur(apres.prixAchatMineur);
    if (apres.prixAchatHtMineur != avant.prixAchatHtMineur())
        champs["prixachatht"] = monnaie.versServeur(apres.prixAchatHtMineur);
    // A threshold changed to 2500 is sent as 2.5, and a cleared one as null.
    if (apres.quantiteAlerteMilli != avant.quantiteAlerteMilli())
        champs["quantitealerte"] = apres.quantiteAlerteMilli ? Json(quantiteServeur(*apres.quantiteAlerteMilli)) : Json();
    if (apres.prixVenteMineur != avant.prixVenteMineur())
        champs["prixdeventettc"] = monnaie.versServeur(apres.prixVenteMineur);
    if (apres.statut != avant.statut())
        champs["statut"] = apres.statut.toStdString();
    if (apres.typeProduit != avant.typeProduit())
        champs["type_produit"] = apres.typeProduit.toStdString();
    if (apres.gestionStock != avant.gestionStock())
        champs["gestion_stock"] = apres.gestionStock;
    if (apres.categorieUuid != avant.categorieUuid())
        champs["categorie_uuid"] = texteOuNul(apres.categorieUuid);
    // Leaves before operer, so saving an untouched form queues nothing for the server.
    if (champs.empty())
        return;

    // Writes the merged values whether or not they changed, which is harmless as the others equal
    // the stored ones. The stock is not set here: this method does not change it.
    ProduitsLocauxCompanion ecriture{.codebarre = apres.codebarre,
                                     .libelle = apres.libelle,
                                     .familleUuid = apres.familleUuid,
                                     .tvaCode = apres.tvaCode,
                                     .prixAchatMineur = apres.prixAchatMineur,
                                     .prixVenteMineur = apres.prixVenteMineur,
                                     .prixAchatHtMineur = apres.prixAchatHtMineur,
                                     .quantiteAlerteMilli = apres.quantiteAlerteMilli,
                                     .statut = apres.statut,
                                     .categorieUuid = apres.categorieUuid,
                                     .typeProduit = apres.typeProduit,
                                     .gestionStock = apres.gestionStock};
    if (uniteDonnee)
        ecriture.unite = unite;
    const Json payload{{"uuid", uuid.toStdString()}, {"champs", champs}};
    _contexte.operer(types_operation::produit_modifier, payload,
                     InstantaneAnnulation::entree(table, uuid, std::optional<ProduitLocal>(avant)),
                     [&] { db.mettreAJour(table, ecriture, table.uuid().egal(uuid)); });
}

// The row is read before the deletion because the snapshot needs its full content; the payload
// carries only the uuid.
void GestionProduits::supprimerProduit(const QString &uuid)
{
    _contexte.exiger({droits::products_delete});
    AppDatabase &db = _contexte.base();
    const auto &table = db.produitsLocaux();
    const auto trouve = table.trouver(uuid);
    if (!trouve)
        throw introuvable();
    const ProduitLocal &avant = *trouve;
    const auto &panier = db.panierLignesLocales();
    const Json payload{{"uuid", uuid.toStdString()}};
    _contexte.operer(types_operation::produit_supprimer, payload,
                     InstantaneAnnulation::entree(table, uuid, std::optional<ProduitLocal>(avant)), [&] {
        // The basket lines go in the same operation as the product, so no line is left pointing at
        // a product that is gone.
        db.supprimer(panier, panier.produitUuid().egal(uuid));
        db.supprimer(table, table.uuid().egal(uuid));
    });
}
