/*
 * Checks the modification of a product: which refusal wins when several apply, when the type of a
 * dish or menu is locked, and what an accepted change writes and queues. Most calls work on the
 * product riz of the shared bench and pass a JSON map of fields, where a missing key leaves its
 * column alone. Prices and the alert threshold go in as integers and leave in the payload as
 * decimals. The row, the outbox and the undo snapshot are then compared with the state read before
 * the call.
 */
#include "tests/gestion/banc_produits.h"

#include "gestion/droits.h"

namespace {

using Json = nlohmann::ordered_json;

struct Refus
{
    const char *nom;
    Json champs;
    const char *code;
    const char *message;
    std::function<void(BancProduits &)> preparer = {};
};

// Owns the second barcode, so that giving this code to riz is a conflict.
const QString sucre = QStringLiteral("55555555-5555-4555-8555-555555555555");
const QString plat = QStringLiteral("66666666-6666-4666-8666-666666666666");

} // namespace

using ModifierProduit = ProduitsEssai;

TEST_F(ModifierProduit, chaqueRefusDonneSonCodeEtSonMessageDansLOrdreSansRienEcrire)
{
    // Paired faults pin the order of the checks, as only the first fault is reported. One chain
    // runs from the purchase price before tax to the alert threshold, the label and the sale
    // price, another from the barcode to the family, VAT, status, type and category. Moving a
    // check changes the result of its pair: with a threshold of -1 and an empty label, the answer
    // is quantite_invalide and not libelle_requis.
    const Refus cas[] = {
        {"sans aucun droit", {{"libelle", "Riz"}}, "droit_insuffisant",
         "Vous n'avez pas le droit d'effectuer cette action.", [](BancProduits &b) { b.retirerDroits(); }},
        {"le droit de creer ne suffit pas", {{"libelle", "Riz"}}, "droit_insuffisant",
         "Vous n'avez pas le droit d'effectuer cette action.",
         [](BancProduits &b) {
             // The creation right is granted alone, after the others are withdrawn, so it is the
             // only one that could let the call through.
             b.retirerDroits();
             b.accorder({droits::products_create});
         }},
        // The row is looked up before the keys are checked.
        {"produit absent et cle inconnue", {{"uuid", "x"}}, "introuvable", "Produit introuvable.",
         [](BancProduits &b) { b.base.supprimerTout(b.base.produitsLocaux()); }},
        {"deux cles inconnues nommees dans l'ordre de la carte",
         {{"stock_milli", 5}, {"libelle", "Riz"}, {"cmup_dix", 1}},
         "champ_inconnu",
         "Champ non modifiable : stock_milli, cmup_dix."},
        {"prix HT negatif avant un seuil negatif", {{"prix_achat_ht_mineur", -1}, {"quantite_alerte_milli", -1}},
         "prix_invalide", "Un prix ne peut pas être négatif."},
        {"seuil negatif avant un libelle vide", {{"quantite_alerte_milli", -1}, {"libelle", ""}}, "quantite_invalide",
         "Le seuil d'alerte ne peut pas être négatif."},
        {"libelle de blancs avant un prix negatif", {{"libelle", "   "}, {"prix_vente_mineur", -1}}, "libelle_requis",
         "Le libelle est obligatoire."},
        {"prix d'achat negatif", {{"prix_achat_mineur", -1}}, "prix_invalide", "Un prix ne peut pas être négatif."},
        {"code-barres d'un autre produit avant une famille inconnue",
         {{"codebarre", " 6130000000028 "}, {"famille_uuid", "f-x"}},
         "codebarre_deja_utilise",
         "Ce code-barres est déjà utilisé par un autre produit."},
        {"famille inconnue avant une TVA inconnue", {{"famille_uuid", "f-x"}, {"tva_code", "TVA20"}},
         "famille_inconnue", "Famille inconnue."},
        {"TVA inconnue avant un statut invalide", {{"tva_code", "TVA20"}, {"statut", "actif"}}, "tva_inconnue",
         "Taux de TVA inconnu."},
        // Left out of the map, the stored code is checked again.
        {"TVA stockee disparue, seul le libelle change", {{"libelle", "Riz long"}}, "tva_inconnue",
         "Taux de TVA inconnu.",
         [](BancProduits &b) {
             // riz keeps naming TVA18 while the rate itself is gone, so a map holding nothing but
             // a label is refused.
             b.base.supprimer(b.base.tvasLocales(), b.base.tvasLocales().code().egal(QStringLiteral("TVA18")));
         }},
        {"famille stockee disparue", {{"libelle", "Riz long"}}, "famille_inconnue", "Famille inconnue.",
         [](BancProduits &b) { b.base.supprimerTout(b.base.famillesLocales()); }},
        {"statut invalide avant un type invalide", {{"statut", "actif"}, {"type_produit", "Service"}},
         "statut_invalide", "Statut invalide."},
        {"statut null", {{"statut", nullptr}}, "statut_invalide", "Statut invalide."},
        {"type invalide avant une categorie inconnue", {{"type_produit", "plat"}, {"categorie_uuid", "c-x"}},
         "type_produit_invalide", "Type de produit invalide."},
        {"categorie inconnue", {{"categorie_uuid", "c-x"}}, "categorie_inconnue", "Catégorie inconnue."},
        // Values of the wrong JSON type get the field's own refusal.
        {"prix en texte", {{"prix_vente_mineur", "3500"}}, "prix_invalide", "Un prix ne peut pas être négatif."},
        {"prix decimal", {{"prix_achat_mineur", 12.5}}, "prix_invalide", "Un prix ne peut pas être négatif."},
        {"seuil en texte", {{"quantite_alerte_milli", "5"}}, "quantite_invalide",
         "Le seuil d'alerte ne peut pas être négatif."},
        {"libelle nombre", {{"libelle", 12}}, "libelle_requis", "Le libelle est obligatoire."},
        {"code-barres nombre", {{"codebarre", 6130000000028}}, "valeur_invalide", "Texte attendu pour : codebarre."},
        {"unite liste", {{"unite", {"kg"}}}, "valeur_invalide", "Texte attendu pour : unite."},
        {"gestion du stock en texte", {{"gestion_stock", "oui"}}, "valeur_invalide",
         "Vrai ou faux attendu pour : gestion_stock."},
        {"statut booleen", {{"statut", true}}, "statut_invalide", "Statut invalide."},
        {"type nombre", {{"type_produit", 1}}, "type_produit_invalide", "Type de produit invalide."},
        {"famille nombre", {{"famille_uuid", 3}}, "famille_inconnue", "Famille inconnue."},
        {"TVA nombre", {{"tva_code", 18}}, "tva_inconnue", "Taux de TVA inconnu."},
        {"categorie booleen", {{"categorie_uuid", false}}, "categorie_inconnue", "Catégorie inconnue."},
    };
    for (const Refus &refu : cas) {
        SCOPED_TRACE(refu.nom);
        // Each case starts afresh, since some of them remove rights, rates, families or products.
        remettre();
        // Placed before preparer, so the case without products removes this one as well. Its
        // barcode is the one given with blanks around it in the table, which must match once
        // trimmed.
        ajouterProduit(sucre, QStringLiteral("Sucre"), {.codebarre = QStringLiteral("6130000000028")});
        if (refu.preparer)
            refu.preparer(*this);
        const auto avant = produits();

        // refus() turns the outcome of the call into a pair of code and message, so an accepted
        // call shows up as a plain mismatch.
        EXPECT_EQ(refus([&] { gestionProduits.modifierProduit(riz, refu.champs); }),
                  std::pair(QString::fromUtf8(refu.code), QString::fromUtf8(refu.message)));
        EXPECT_EQ(produits(), avant);
        EXPECT_TRUE(operations().empty());
    }
}

// The type is locked by the product's own composition. riz is an ingredient of plat and still may
// become a Plat, and p-vide is a Plat with no composition and may become Simple.
TEST_F(ModifierProduit, unPlatComposeGardeSonType)
{
    ajouterProduit(plat, QStringLiteral("Garba"), {.typeProduit = QStringLiteral("Plat")});
    ajouterProduit(QStringLiteral("m-1"), QStringLiteral("Menu midi"), {.typeProduit = QStringLiteral("Menu")});
    ajouterProduit(QStringLiteral("p-vide"), QStringLiteral("Alloco"), {.typeProduit = QStringLiteral("Plat")});
    // The first product uuid is the composed product, the second its component: plat is made with
    // riz, and the menu below with plat.
    base.inserer(base.compositionsLocales(), CompositionsLocalesCompanion::insert(QStringLiteral("c-1"), plat, riz, 250));
    base.inserer(base.compositionsLocales(),
                 CompositionsLocalesCompanion::insert(QStringLiteral("c-2"), QStringLiteral("m-1"), plat, 1000));
    struct Cas
    {
        const char *nom;
        QString uuid;
        const char *type;
        // The code of the refusal, or accepte when the call goes through.
        const char *attendu;
    };
    // The cases share the same rows without a reset, so an accepted change stays in place for the
    // following ones. The refusal on plat leaves it a Plat, which the third case relies on to ask
    // for no change of type.
    const Cas cas[] = {
        {"plat compose en simple", plat, "Simple", "type_produit_verrouille"},
        {"menu compose en plat", QStringLiteral("m-1"), "Plat", "type_produit_verrouille"},
        // Only a change of type is locked.
        {"plat compose qui reste plat", plat, "Plat", "accepte"},
        {"simple devenant plat", riz, "Plat", "accepte"},
        {"plat sans composition en simple", QStringLiteral("p-vide"), "Simple", "accepte"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(refus([&] { gestionProduits.modifierProduit(c.uuid, {{"type_produit", c.type}}); }).first,
                  QString::fromUtf8(c.attendu));
    }
    EXPECT_EQ(refus([&] { gestionProduits.modifierProduit(plat, {{"type_produit", "Simple"}}); }).second,
              QStringLiteral("Ce plat ou ce menu a une composition : videz-la avant de changer son type."));

    // Emptying the compositions lifts the lock on the same product that was refused just above.
    base.supprimerTout(base.compositionsLocales());
    gestionProduits.modifierProduit(plat, {{"type_produit", "composant"}});
    EXPECT_EQ(produit(plat)->typeProduit(), QStringLiteral("composant"));
}

namespace {

// The same field can have three names: prix_achat_mineur in the map, prixachatttc in the payload
// and prixAchatMineur in the row. Each member of a case must use the spelling of its own side.
struct Changement
{
    const char *nom;
    Json champs;
    // "champs" of the payload, in its order.
    Json envoyes;
    // The columns that differ afterwards, in the row's JSON names.
    Json colonnes;
};

} // namespace

TEST_F(ModifierProduit, nEnvoieQueLesChampsChangesEnDecimalesDuServeur)
{
    // Another product with a barcode must exist, so that the search for duplicates has something
    // to find besides riz, whose own code is accepted.
    ajouterProduit(sucre, QStringLiteral("Sucre"), {.codebarre = QStringLiteral("6130000000028")});
    // Prices are divided by 100 and the threshold by 1000: 260050 is sent as 2600.5 and 2500 as
    // 2.5. Whole results stay decimal numbers, so 200000 is expected as 2000.0, which is not the
    // same text as 2000. Null clears the barcode, family, unit, VAT code, threshold and category,
    // but leaves the sale price, type and stock flag unchanged. The unit is stored with its
    // blanks, unlike the label and the barcode, which are trimmed.
    const Changement cas[] = {
        {"libelle entoure de blancs", {{"libelle", "  Riz  long "}}, {{"libelle", "Riz  long"}},
         {{"libelle", "Riz  long"}}},
        {"code-barres null efface", {{"codebarre", nullptr}}, {{"codebarre", nullptr}}, {{"codebarre", nullptr}}},
        {"code-barres de blancs efface", {{"codebarre", "  "}}, {{"codebarre", nullptr}}, {{"codebarre", nullptr}}},
        {"code-barres nettoye", {{"codebarre", " 123 "}}, {{"codebarre", "123"}}, {{"codebarre", "123"}}},
        {"famille retiree", {{"famille_uuid", nullptr}}, {{"famille_uuid", nullptr}}, {{"familleUuid", nullptr}}},
        {"unite donnee telle quelle", {{"unite", " kg "}}, {{"unite", " kg "}}, {{"unite", " kg "}}},
        {"unite null", {{"unite", nullptr}}, {{"unite", nullptr}}, {{"unite", nullptr}}},
        // A rate that is off still names a known code.
        {"TVA inactive", {{"tva_code", "TVA9"}}, {{"tva_code", "TVA9"}}, {{"tvaCode", "TVA9"}}},
        {"sans TVA", {{"tva_code", nullptr}}, {{"tva_code", nullptr}}, {{"tvaCode", nullptr}}},
        {"prix en centimes", {{"prix_achat_mineur", 260050}, {"prix_vente_mineur", 1}, {"prix_achat_ht_mineur", 0}},
         {{"prixachatttc", 2600.5}, {"prixachatht", 0.0}, {"prixdeventettc", 0.01}},
         {{"prixAchatMineur", 260050}, {"prixVenteMineur", 1}, {"prixAchatHtMineur", 0}}},
        {"seuil en milliemes", {{"quantite_alerte_milli", 2500}}, {{"quantitealerte", 2.5}},
         {{"quantiteAlerteMilli", 2500}}},
        {"seuil retire", {{"quantite_alerte_milli", nullptr}}, {{"quantitealerte", nullptr}},
         {{"quantiteAlerteMilli", nullptr}}},
        {"desactive", {{"statut", "in"}}, {{"statut", "in"}}, {{"statut", "in"}}},
        {"stock non gere", {{"gestion_stock", false}}, {{"gestion_stock", false}}, {{"gestionStock", false}}},
        {"sans categorie", {{"categorie_uuid", nullptr}}, {{"categorie_uuid", nullptr}}, {{"categorieUuid", nullptr}}},
        // Any status: the category only has to exist.
        {"categorie inactive", {{"categorie_uuid", categorieInactive.toStdString()}},
         {{"categorie_uuid", categorieInactive.toStdString()}}, {{"categorieUuid", categorieInactive.toStdString()}}},
        {"le propre code-barres du produit", {{"codebarre", "6130000000011"}, {"libelle", "Riz"}}, {{"libelle", "Riz"}},
         {{"libelle", "Riz"}}},
        {"cles donnees a rebours",
         {{"categorie_uuid", nullptr},
          {"gestion_stock", false},
          {"type_produit", "composant"},
          {"statut", "in"},
          {"prix_vente_mineur", 400000},
          {"quantite_alerte_milli", 1000},
          {"prix_achat_ht_mineur", 200000},
          {"prix_achat_mineur", 236000},
          {"tva_code", nullptr},
          {"unite", "kg"},
          {"famille_uuid", nullptr},
          {"codebarre", "42"},
          {"libelle", "Riz brise"}},
         {{"libelle", "Riz brise"},
          {"codebarre", "42"},
          {"famille_uuid", nullptr},
          {"unite", "kg"},
          {"tva_code", nullptr},
          {"prixachatttc", 2360.0},
          {"prixachatht", 2000.0},
          {"quantitealerte", 1.0},
          {"prixdeventettc", 4000.0},
          {"statut", "in"},
          {"type_produit", "composant"},
          {"gestion_stock", false},
          {"categorie_uuid", nullptr}},
         {{"codebarre", "42"},
          {"libelle", "Riz brise"},
          {"familleUuid", nullptr},
          {"unite", "kg"},
          {"tvaCode", nullptr},
          {"prixAchatMineur", 236000},
          {"prixVenteMineur", 400000},
          {"prixAchatHtMineur", 200000},
          {"quantiteAlerteMilli", 1000},
          {"statut", "in"},
          {"categorieUuid", nullptr},
          {"typeProduit", "composant"},
          {"gestionStock", false}}},
        // Values equal to the stored ones once cleaned, or null where null
        // keeps, are not sent.
        {"seul ce qui differe",
         {{"libelle", " Riz parfume 5 kg "},
          {"codebarre", "6130000000011 "},
          {"prix_vente_mineur", nullptr},
          {"type_produit", nullptr},
          {"gestion_stock", nullptr},
          {"statut", "ac"},
          {"unite", "sac"},
          {"prix_achat_mineur", 250001}},
         {{"prixachatttc", 2500.01}},
         {{"prixAchatMineur", 250001}}},
    };
    const ProduitLocal origine = *produit(riz);
    for (const Changement &c : cas) {
        SCOPED_TRACE(c.nom);
        // These two steps replace a full reset: the outbox must be empty for the count of one
        // below, and the row must be back to its original values for the differences to be the
        // expected ones.
        base.supprimerTout(base.outboxOps());
        base.insererOuMettreAJour(base.produitsLocaux(), origine);

        gestionProduits.modifierProduit(riz, c.champs);

        Json attendue = origine.toJson();
        // A null here is stored as a value and does not remove the key, so a cleared column is
        // still compared.
        attendue.update(c.colonnes);
        EXPECT_EQ(produit(riz)->toJson().dump(), attendue.dump());
        const auto ops = operations();
        // Stops the test when the count is wrong, because front() on an empty list is undefined.
        // Every case of the table changes at least one field, so one operation is always due.
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops.front().type(), QStringLiteral("produit.modifier"));
        EXPECT_EQ(ops.front().payload().toStdString(),
                  Json({{"uuid", riz.toStdString()}, {"champs", c.envoyes}}).dump());
    }
}

TEST_F(ModifierProduit, lInstantaneGardeLaLigneDAvantEtLaFileLOperation)
{
    // The snapshot must equal this earlier row in full, with the old price of 350000, although
    // only the sale price is modified.
    const ProduitLocal avant = *produit(riz);

    gestionProduits.modifierProduit(riz, {{"prix_vente_mineur", 360000}});

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    // The identifiers of the bench are predictable, and creeLe is taken from its clock, so both
    // can be compared exactly.
    EXPECT_EQ(ops.front().opUuid(), QStringLiteral("00000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(ops.front().etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(ops.front().creeLe(), app.maintenant);
    ASSERT_TRUE(ops.front().annulation());
    EXPECT_EQ(ops.front().annulation()->toStdString(),
              Json({{"table", "produits_locaux"}, {"uuid", riz.toStdString()}, {"ligne", avant.toJson()}}).dump());
    // Stock, average cost and server stamp are never written here.
    EXPECT_EQ(produit(riz)->stockMilli(), 42000);
    EXPECT_EQ(produit(riz)->cmupDix(), 2118640000);
    EXPECT_EQ(produit(riz)->stockPrepareMilli(), 1000);
    // The stamp stays at its old date even though the row has just changed locally.
    EXPECT_EQ(produit(riz)->majLe(), QStringLiteral("2026-03-01T08:00:00Z"));
}

TEST_F(ModifierProduit, rienDeChangeNEcritNiNeMetRienEnFile)
{
    // Three ways of changing nothing: an empty map, nulls in fields where null means keep, and
    // thirteen fields given with their stored values. A new modifiable field belongs in the last
    // map too, or its comparison with the stored value would go unchecked here.
    const Json sansEffet[] = {
        Json::object(),
        {{"prix_vente_mineur", nullptr}, {"libelle", nullptr}, {"type_produit", nullptr}},
        {{"libelle", "Riz parfume 5 kg"},
         {"codebarre", "6130000000011"},
         {"famille_uuid", famille.toStdString()},
         {"unite", "sac"},
         {"tva_code", "TVA18"},
         {"prix_achat_mineur", 250000},
         {"prix_achat_ht_mineur", 211864},
         {"prix_vente_mineur", 350000},
         {"quantite_alerte_milli", 5000},
         {"statut", "ac"},
         {"type_produit", "Simple"},
         {"gestion_stock", true},
         {"categorie_uuid", categorie.toStdString()}},
    };
    // Read once, outside the loop: with no reset between the maps, a write caused by one would
    // also be seen in the next.
    const ProduitLocal avant = *produit(riz);
    for (const Json &champs : sansEffet) {
        SCOPED_TRACE(champs.dump());
        // Nothing to change is an accepted call, not a refusal.
        EXPECT_NO_THROW(gestionProduits.modifierProduit(riz, champs));
        EXPECT_EQ(*produit(riz), avant);
        EXPECT_TRUE(operations().empty());
    }
}
