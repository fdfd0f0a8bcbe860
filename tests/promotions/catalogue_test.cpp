/*
 * Checks the catalogue that the service builds from the active promotion rows, and how a basket is
 * priced from it. Rows are written straight to the tables through the fixture, then read back as
 * JSON and compared as dumped text, or as a list of uuids where the order is the subject. The
 * first tests fix the shape, units and order of the catalogue. The later ones make the service
 * read it before they write, because they are about the copy kept between calls; a second service
 * that has not read yet gives the reference.
 */
#include "tests/promotions/banc_promotions.h"

#include "data/promotions/promotions_contenu.h"

#include <functional>

using Json = PromotionsService::Json;

TEST_F(BancPromotions, chaqueColonneArriveAuMoteurSousSaCleDansLOrdre)
{
    // numero, titre, description and codePromo have no key in the expected map, so passing on any
    // of them would change the dumped text. The stored 1250 is in hundredths of a percent and
    // comes out as 12.5.
    promotion("p1", "Trio du matin", "combinaison_articles",
              {.numero = QStringLiteral("12"),
               .description = QStringLiteral("non transmise"),
               .codePromo = QStringLiteral("TRIO"),
               .dateDebut = QStringLiteral("2026-03-01"),
               .dateFin = QStringLiteral("2026-03-31"),
               .estPermanente = false,
               .jourSemaine = QStringLiteral("7"),
               .moisAnnee = QStringLiteral("3"),
               .heureDebut = QStringLiteral("08:00"),
               .heureFin = QStringLiteral("11:30"),
               .typeReduction = QStringLiteral("pourcentage"),
               .valeurReduction = 1250,
               .valeurMaxMineur = 900,
               .seuilMontantMineur = 5000,
               .seuilQuantite = 3,
               .produitOffertUuid = QStringLiteral("G"),
               .quantiteOfferte = 1,
               .quantiteRequise = 2,
               .quantiteCible = 4,
               .prixSpecialCibleMineur = 1500});
    // Another promotion's rows between them must not leak in, and the order written holds.
    produit("p1", "B", {.quantiteRequise = 2, .typeProduit = QStringLiteral("combinaison")});
    // "autre" has lines but no row of its own among the promotions, so the expected array still
    // holds a single entry.
    produit("autre", "X");
    // Names neither a required quantity nor a product type: the catalogue must give the defaults,
    // 1 and "principal", where line B above sets both.
    produit("p1", "A", {.prixSpecialMineur = 700});
    // The operation "<=" is stored but not passed on: the expected condition has only type,
    // valeur, produit and quantite. The 0 must stay a 0 and not turn into null.
    condition("p1", "combinaison", {.valeur = 0, .operation = QStringLiteral("<="), .produitUuid = QStringLiteral("B"),
                                    .quantite = 2});
    condition("autre", "seuil_client", {.valeur = 2});
    condition("p1", "seuil_montant", {.valeur = 3000});

    const Json attendu = Json::parse(R"([{
        "uuid": "p1", "type": "combinaison_articles", "statut": "actif", "est_permanente": false,
        "date_debut": "2026-03-01", "date_fin": "2026-03-31", "jour_semaine": "7", "mois_annee": "3",
        "heure_debut": "08:00", "heure_fin": "11:30", "type_reduction": "pourcentage", "valeur": 12.5,
        "valeur_max": 900, "seuil_montant": 5000, "seuil_quantite": 3, "produit_offert": "G",
        "quantite_offerte": 1, "quantite_requise": 2, "quantite_cible": 4, "prix_special_cible": 1500,
        "produits": [
            {"produit": "B", "quantite_requise": 2, "prix_special": null, "type_produit": "combinaison"},
            {"produit": "A", "quantite_requise": 1, "prix_special": 700, "type_produit": "principal"}],
        "conditions": [
            {"type": "combinaison", "valeur": 0, "produit": "B", "quantite": 2},
            {"type": "seuil_montant", "valeur": 3000, "produit": null, "quantite": null}]}])");
    // As texts: the key order and integers against reals count.
    EXPECT_EQ(service.catalogue().dump(), attendu.dump());
}

// Empty columns must come out as explicit nulls, not as missing keys, or the texts would differ.
// With no reduction given, the type falls back to a percentage and its zero is written 0.0, as a
// real.
TEST_F(BancPromotions, unePromotionSansRienDePlusArriveAvecSesNulsEtDesListesVides)
{
    promotion("p1", "Simple", "seuil_montant_reduction");
    EXPECT_EQ(service.catalogue().dump(),
              Json::parse(R"([{"uuid": "p1", "type": "seuil_montant_reduction", "statut": "actif",
                              "est_permanente": false, "date_debut": null, "date_fin": null,
                              "jour_semaine": null, "mois_annee": null, "heure_debut": null, "heure_fin": null,
                              "type_reduction": "pourcentage", "valeur": 0.0, "valeur_max": null,
                              "seuil_montant": null, "seuil_quantite": null, "produit_offert": null,
                              "quantite_offerte": null, "quantite_requise": null, "quantite_cible": null,
                              "prix_special_cible": null, "produits": [], "conditions": []}])")
                  .dump());
}

// Two columns decide the unit. A stored 1250 is divided by 100 for a percentage, giving 12.5, and
// kept as 1250 for a fixed amount; montant_atteint_reduction keeps it as an amount whatever
// typeReduction says.
TEST_F(BancPromotions, laValeurArriveEnPourcentReelOuEnMontantEntier)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        const char *typeReduction;
        qint64 stockee;
        // As the engine's JSON writes it: 12.5, 10.0 or 1250.
        const char *valeur;
    };
    const Cas cas[] = {
        {"pourcentage en centiemes", "seuil_montant_reduction", "pourcentage", 1250, "12.5"},
        {"pourcentage rond, toujours reel", "combinaison_articles", "pourcentage", 1000, "10.0"},
        {"montant fixe", "seuil_quantite_reduction", "fixe", 1250, "1250"},
        {"montant atteint, meme dit en pourcentage", "montant_atteint_reduction", "pourcentage", 1250, "1250"},
        {"montant atteint fixe", "montant_atteint_reduction", "fixe", 1250, "1250"},
        // A word the service never writes reads as a percentage.
        {"type de réduction inconnu", "seuil_montant_reduction", "montant", 1250, "12.5"},
    };
    int n = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString uuid = QStringLiteral("p%1").arg(++n);
        promotion(uuid, QStringLiteral("Valeur"), QString::fromUtf8(c.type),
                  {.typeReduction = QString::fromUtf8(c.typeReduction), .valeurReduction = c.stockee});
        // Kept in a local so that the iterator found and end() belong to the same array.
        const Json catalogue = service.catalogue();
        // Promotions of the earlier cases stay in the database, so the catalogue grows from one to
        // six entries and the one just written has to be found by its uuid.
        const auto trouvee = std::find_if(catalogue.begin(), catalogue.end(),
                                          [&](const Json &p) { return p.at("uuid") == uuid.toStdString(); });
        ASSERT_NE(trouvee, catalogue.end());
        // Compared as text because JSON values 10 and 10.0 are equal to each other, which would
        // hide a percentage sent as an integer.
        EXPECT_EQ(trouvee->at("valeur").dump(), c.valeur);
    }
}

TEST_F(BancPromotions, leCatalogueRangeParNumeroPuisTitreCommeDesTextes)
{
    // The rows are written in an order that differs from the expected one, so the result cannot
    // come from the order of insertion.
    promotion("neuf", "B", "combinaison_articles", {.numero = QStringLiteral("9")});
    promotion("dix-z", "Z", "combinaison_articles", {.numero = QStringLiteral("10")});
    promotion("sans-numero", "Nouvelle", "combinaison_articles");
    // Same number as "dix-z" and written after it: only the title puts it ahead.
    promotion("dix-a", "A", "combinaison_articles", {.numero = QStringLiteral("10")});
    // Without the filter on the status, this row would come just before "neuf" by its title, and
    // the expired "8" below between "10" and "9".
    promotion("neuf-inactive", "A", "combinaison_articles",
              {.numero = QStringLiteral("9"), .statut = QStringLiteral("inactif")});
    promotion("huit-expiree", "A", "combinaison_articles",
              {.numero = QStringLiteral("8"), .statut = QStringLiteral("expire")});

    // Not yet numbered first, then "10" before "9".
    EXPECT_EQ(uuidsCatalogue(), (std::vector<std::string>{"sans-numero", "dix-a", "dix-z", "neuf"}));
}

TEST_F(BancPromotions, sansPromotionActiveRienNeSApplique)
{
    // The status is what keeps these two rows out: a row of the same shape that is active does get
    // into the catalogue.
    promotion("p1", "Inactive", "combinaison_articles",
              {.typeReduction = QStringLiteral("fixe"), .valeurReduction = 100, .statut = QStringLiteral("inactif")});
    promotion("p2", "Expiree", "combinaison_articles",
              {.typeReduction = QStringLiteral("fixe"), .valeurReduction = 100, .statut = QStringLiteral("expire")});

    EXPECT_TRUE(service.catalogue().empty());
    // The engine would have given the basket line back: nothing ran.
    const PanierPromotions panier = service.appliquerAuPanier(
        Json::parse(R"([{"produit": "A", "quantite_milli": 1000, "prix": 500, "nego": false}])"), Json::object(),
        Json::object());
    EXPECT_TRUE(panier.lignes.empty());
    EXPECT_TRUE(panier.reductions.empty());
    EXPECT_TRUE(panier.applications.empty());
}

TEST_F(BancPromotions, unPanierVideResteVideMemeAvecDesPromotionsActives)
{
    // An active promotion is needed here, otherwise the result would be empty for the reason
    // tested just above, whatever the basket.
    promotion("p1", "Cadeau", "combinaison_articles", {.typeReduction = QStringLiteral("fixe"), .valeurReduction = 100});

    const PanierPromotions panier = service.appliquerAuPanier(Json::array(), Json::object(), Json::object());
    EXPECT_TRUE(panier.lignes.empty());
    EXPECT_TRUE(panier.reductions.empty());
    EXPECT_TRUE(panier.applications.empty());
}

// The catalogue kept between calls follows each commit promotion by
// promotion: after every kind of write, it is the one a new service reads
// whole, and a basket priced at once sees the change.
TEST_F(BancPromotions, leCatalogueGardeSuitChaqueEcritureCommeUneLectureEntiere)
{
    const auto &promotions = base.promotionsLocales();
    const auto &produits = base.promotionProduitsLocaux();
    const auto &conditions = base.promotionConditionsLocales();
    // The cases below name ligne-1, ligne-2 and ligne-3, so the calls that write these lines must
    // keep their order. As texts, "10" puts p1 ahead of p2 and its "9".
    promotion("p1", "A", "combinaison_articles",
              {.numero = QStringLiteral("10"), .typeReduction = QStringLiteral("fixe"), .valeurReduction = 100});
    produit("p1", "P1"); // ligne-1
    condition("p1", "seuil_montant", {.valeur = 100}); // ligne-2
    promotion("p2", "B", "combinaison_articles", {.numero = QStringLiteral("9")});
    produit("p2", "P2"); // ligne-3
    // Starts inactive so that a later case can bring in a promotion that the kept catalogue has
    // not held before.
    promotion("p3", "C", "combinaison_articles", {.statut = QStringLiteral("inactif")});
    // Read once before the writes: from here on it is kept.
    ASSERT_EQ(uuidsCatalogue(), (std::vector<std::string>{"p1", "p2"}));

    // The cases share one database and build on each other: p4 is added by the first, then
    // renumbered, given a line and deleted. Moving a case can leave a later write with no row to
    // change, and its comparison would then prove nothing.
    const struct
    {
        const char *nom;
        std::function<void()> ecrire;
    } cas[] = {
        {"une promotion ajoutée", [&] { promotion("p4", "D", "combinaison_articles", {.numero = QStringLiteral("11")}); }},
        {"sa réduction changée",
         [&] {
             base.mettreAJour(promotions, PromotionsLocalesCompanion{.valeurReduction = 250}, promotions.uuid().egal("p1"));
         }},
        {"un numéro changé, la promotion change de rang",
         [&] {
             // p2 goes from last to first: the order by text was "10", "11", "9" and becomes "1",
             // "10", "11".
             base.mettreAJour(promotions, PromotionsLocalesCompanion{.numero = QStringLiteral("1")},
                              promotions.uuid().egal("p2"));
         }},
        {"un titre changé à numéro égal",
         [&] {
             // p4 now shares the number "1" with p2, and its title "0" sorts before "B", so it
             // moves from last to first.
             base.mettreAJour(promotions, PromotionsLocalesCompanion{.numero = QStringLiteral("1"), .titre = QStringLiteral("0")},
                              promotions.uuid().egal("p4"));
         }},
        {"une ligne de produit ajoutée", [&] { produit("p2", "P3"); }},
        {"une ligne de produit retirée", [&] { base.supprimer(produits, produits.uuid().egal("ligne-1")); }},
        {"une ligne passée à une autre promotion",
         [&] {
             // One row changes two promotions: p2 must lose the line and p4 must gain it, so
             // following only the new owner would leave a stale line in p2.
             base.mettreAJour(produits, PromotionProduitsLocauxCompanion{.promotionUuid = QStringLiteral("p4")},
                              produits.uuid().egal("ligne-3"));
         }},
        {"une condition retirée", [&] { base.supprimer(conditions, conditions.uuid().egal("ligne-2")); }},
        {"une promotion désactivée", [&] { changerStatut("p1", QStringLiteral("inactif")); }},
        {"une promotion activée", [&] { changerStatut("p3", QStringLiteral("actif")); }},
        {"une promotion supprimée avec son contenu",
         [&] { PromotionsContenu::supprimer(base, promotions, produits, conditions, QStringLiteral("p4")); }},
        {"plusieurs écritures dans une transaction",
         [&] {
             // A single commit touches two promotions: p5, which is new, and p3, which an earlier
             // case made active and which here only gains a condition.
             base.transaction([&] {
                 promotion("p5", "E", "combinaison_articles");
                 produit("p5", "P1");
                 condition("p3", "seuil_montant", {.valeur = 5});
             });
         }},
        // Rows the engine does not report one by one: read whole again.
        {"une table vidée d'un coup",
         [&] { base.executerSql(QStringLiteral("DELETE FROM promotion_produits_locaux"), {}, {produits.nomSql()}); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.ecrire();
        // A new service has nothing kept, so it reads the tables as they stand after the write.
        // Its uuid maker returns a fixed word because this test asks it for no new uuid.
        PromotionsService relu(base, [this] { return app.maintenant; }, [] { return QStringLiteral("inutilise"); });
        // Reading the kept catalogue at each turn also brings it up to date, so the next write is
        // tested against a catalogue that is already current.
        EXPECT_EQ(service.catalogue().dump(), relu.catalogue().dump());
    }
}

// The kept catalogue gives its maps to the next one, unless a caller still
// holds it: that one stays as it was given.
TEST_F(BancPromotions, unCatalogueTenuParUnAppelantResteCommeIlAEteDonne)
{
    const auto &promotions = base.promotionsLocales();
    promotion("p1", "A", "combinaison_articles", {.numero = QStringLiteral("1"), .valeurReduction = 100});
    // The write below does not touch p2, so its map is one that the next catalogue could take over
    // from the held one.
    promotion("p2", "B", "combinaison_articles", {.numero = QStringLiteral("2")});
    const auto tenu = service.catalogueCourant();
    // The text is copied before the write, so a later change made in place to the held maps would
    // show as a difference.
    const std::string avant = tenu->dump();

    base.mettreAJour(promotions, PromotionsLocalesCompanion{.valeurReduction = 250}, promotions.uuid().egal("p1"));
    const std::string apres = service.catalogue().dump();
    EXPECT_EQ(tenu->dump(), avant);
    PromotionsService relu(base, [this] { return app.maintenant; }, [] { return QStringLiteral("inutilise"); });
    EXPECT_EQ(apres, relu.catalogue().dump());
    // Guards against a write that changed nothing, which would let the two checks above pass for
    // no reason: p1 must go from 1.0 to 2.5 percent.
    EXPECT_NE(apres, avant);
}

TEST_F(BancPromotions, unPanierPriceJusteApresUnChangementDeLaPromotion)
{
    const auto &promotions = base.promotionsLocales();
    // The stored 1000 is 10 percent, and the threshold of 100 is reached by the basket below, one
    // unit at 500.
    promotion("dix", "10 % des 100", "seuil_montant_reduction", {.valeurReduction = 1000, .seuilMontantMineur = 100});
    const Json lignes = Json::parse(R"([{"produit": "P1", "quantite_milli": 1000, "prix": 500, "nego": false}])");
    const Json prix = Json::parse(R"({"P1": 500})");
    const auto reductions = [&] { return Json(service.appliquerAuPanier(lignes, prix, Json::object()).reductions).dump(); };
    // 10 percent of 500 is 50. This first pricing also makes the service read its catalogue, so
    // the two changes that follow must reach the kept one.
    ASSERT_EQ(reductions(), R"([{"promotion":"dix","montant":50}])");

    // Now 20 percent, so the same basket gets 100, with no other read between the write and the
    // pricing.
    base.mettreAJour(promotions, PromotionsLocalesCompanion{.valeurReduction = 2000}, promotions.uuid().egal("dix"));
    EXPECT_EQ(reductions(), R"([{"promotion":"dix","montant":100}])");
    // The threshold rises to 1000, above the basket's 500, so the reduction must vanish and leave
    // an empty list.
    base.mettreAJour(promotions, PromotionsLocalesCompanion{.seuilMontantMineur = 1000}, promotions.uuid().egal("dix"));
    EXPECT_EQ(reductions(), "[]");
}
