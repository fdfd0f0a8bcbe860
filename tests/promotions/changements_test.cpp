/*
 * Checks the writes of the promotions service: creating, modifying, switching and deleting a
 * promotion, each followed into the local tables and into the operation queued for the server. The
 * tests seed rows through inherited helpers, call the service, then compare the stored rows, the
 * payload and the undo snapshot of the queued operation. The uuid-N values come from one sequence,
 * so they also show in which order the service draws them. The closing tests look at what
 * surrounds a write: the right it needs, the restoring of rows from its snapshot and the rollback
 * when SQLite refuses an insert.
 */
#include "gestion/droits.h"
#include "tests/promotions/banc_promotions.h"

#include "gestion/gestion_exception.h"
#include "tests/support/matchers.h"
#include "data/restauration_annulation.h"

#include <functional>

namespace {

// The constructor grants the three writing rights, so tests on this fixture do not stop at a
// missing right. The stored promotion and the entry overlap in part: P1 is in both, P2 only in the
// stored one, P3 only in the entry.
class Changements : public BancPromotions
{
protected:
    Changements()
    {
        accorder({droits::promotions_create, droits::promotions_edit,
                  droits::promotions_delete});
    }

    // A promotion as the pull stores it: numbered, switched off, with a month,
    // two product lines and one condition.
    void promotionDuServeur()
    {
        // Starting inactive makes switching it on a real change, and gives an edit a status, a
        // number and a month whose fate can be observed.
        promotion(QStringLiteral("serveur"), QStringLiteral("Combinaison"), QStringLiteral("combinaison_articles"),
                  {.numero = QStringLiteral("7"),
                   .moisAnnee = QStringLiteral("06"),
                   .statut = QStringLiteral("inactif")});
        produit(QStringLiteral("serveur"), QStringLiteral("P1"), {.typeProduit = QStringLiteral("combinaison")});
        produit(QStringLiteral("serveur"), QStringLiteral("P2"), {.typeProduit = QStringLiteral("combinaison")});
        // The condition names P1, which saisieCombinaison also names, and yet an edit replaces its
        // row: conditions are not matched with the old ones as products are.
        condition(QStringLiteral("serveur"), QStringLiteral("combinaison"),
                  {.produitUuid = QStringLiteral("P1"), .quantite = 1});
    }

    // Several texts carry stray blanks so that trimming shows: "  Duo du matin " is stored as "Duo
    // du matin", and heureFin, made of blanks alone, becomes null. The month "04" is not kept
    // either, neither in the row nor in the payload. Amounts are whole numbers of minor units.
    static PromotionSaisie saisieCombinaison()
    {
        return {.titre = QStringLiteral("  Duo du matin "),
                .typePromotion = QStringLiteral("combinaison_articles"),
                .description = QStringLiteral(" Cafe et croissant "),
                .codePromo = QStringLiteral(" MATIN "),
                .dateDebut = QStringLiteral(" 2026-04-01"),
                .dateFin = QStringLiteral("2026-04-30"),
                .jourSemaine = QStringLiteral(" 1 "),
                .moisAnnee = QStringLiteral("04"),
                .heureDebut = QStringLiteral("07:00"),
                .heureFin = QStringLiteral("  "),
                .typeReduction = QStringLiteral("fixe"),
                .valeurReduction = 1250,
                .valeurMaxMineur = 150000,
                .seuilMontantMineur = 150000,
                .produits = {{.produitUuid = QStringLiteral("P1"),
                              .quantiteRequise = 1,
                              .prixSpecialMineur = 1500,
                              .typeProduit = QStringLiteral("combinaison")},
                             {.produitUuid = QStringLiteral("P3"), .quantiteRequise = 2, .typeProduit = QStringLiteral("combinaison")}},
                .conditions = {{.conditionType = QStringLiteral("seuil_montant"),
                                .valeur = 5,
                                .operation = QStringLiteral("<="),
                                .produitUuid = QStringLiteral("P1"),
                                .quantite = 1},
                               {.conditionType = QStringLiteral("combinaison"),
                                .valeur = 0,
                                .operation = QStringLiteral(">="),
                                .produitUuid = QStringLiteral("P3"),
                                .quantite = 2}}};
    }

    // A restored row is written again, so its rowid moves: compare by key.
    template<class T>
    auto parCle(const T &table)
    {
        return base.selectionner(table, {.ordre = {table.uuid().croissant()}});
    }
};

} // namespace

TEST_F(Changements, laCreationEcritLaPromotionSesLignesEtLaFileDansLOrdreDesUuid)
{
    // The currency has to be set before the call, because the queued payload already holds
    // converted amounts: a fixed discount of 1250 would leave a base in francs as 1250.0.
    baseEnEuros();
    // One call draws six uuids in a fixed order: uuid-1 for the promotion, uuid-2 and uuid-3 for
    // its products, uuid-4 and uuid-5 for its conditions, uuid-6 for the queued operation. Drawing
    // one more, or in another order, shifts the expectations that follow.
    const QString uuid = service.creer(saisieCombinaison());
    EXPECT_EQ(uuid, QStringLiteral("uuid-1"));

    const PromotionLocale ligne = lire(uuid);
    // The row is compared as text, so key order and nulls count too. It keeps integers in minor
    // units, 1250 and 150000, where the payload holds reals, and numero stays null for a promotion
    // created here.
    EXPECT_EQ(ligne.toJson().dump(),
              R"({"uuid":"uuid-1","numero":null,"titre":"Duo du matin","typePromotion":"combinaison_articles",)"
              R"("description":"Cafe et croissant","codePromo":"MATIN","dateDebut":"2026-04-01",)"
              R"("dateFin":"2026-04-30","estPermanente":false,"jourSemaine":"1","moisAnnee":null,)"
              R"("heureDebut":"07:00","heureFin":null,"typeReduction":"fixe","valeurReduction":1250,)"
              R"("valeurMaxMineur":150000,"seuilMontantMineur":150000,"seuilQuantite":null,)"
              R"("produitOffertUuid":null,"quantiteOfferte":null,"quantiteRequise":null,"quantiteCible":null,)"
              R"("prixSpecialCibleMineur":null,"statut":"actif"})");
    const auto detail = service.detail(uuid);
    ASSERT_EQ(detail->produits.size(), 2u);
    EXPECT_EQ(detail->produits[0].toJson().dump(),
              R"({"uuid":"uuid-2","promotionUuid":"uuid-1","produitUuid":"P1","quantiteRequise":1,)"
              R"("prixSpecialMineur":1500,"typeProduit":"combinaison"})");
    EXPECT_EQ(detail->produits[1].uuid(), QStringLiteral("uuid-3"));
    // What was entered for a condition reaches only the server.
    ASSERT_EQ(detail->conditions.size(), 2u);
    // The entry gave seuil_montant, 5 and <=, but the row holds combinaison, 0 and >=; only the
    // product and the quantity match the entry. The entered threshold cannot be read back from
    // this table, only from the payload.
    EXPECT_EQ(detail->conditions[0].toJson().dump(),
              R"({"uuid":"uuid-4","promotionUuid":"uuid-1","conditionType":"combinaison","valeur":0,)"
              R"("operation":">=","produitUuid":"P1","quantite":1})");
    EXPECT_EQ(detail->conditions[1].uuid(), QStringLiteral("uuid-5"));

    // Five rows are written but a single operation is queued: products and conditions travel
    // inside the promotion's payload.
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].opUuid(), QStringLiteral("uuid-6"));
    EXPECT_EQ(ops[0].type(), QStringLiteral("promotion.enregistrer"));
    EXPECT_EQ(ops[0].etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(ops[0].creeLe(), app.maintenant);
    // Amounts in euros: 1250 cents read 12.5, 150000 read 1500.0, 1500 read 15.0.
    EXPECT_EQ(ops[0].payload().toStdString(),
              R"({"uuid":"uuid-1","titre":"Duo du matin","type_promotion":"combinaison_articles",)"
              R"("description":"Cafe et croissant","code_promo":"MATIN","date_debut":"2026-04-01",)"
              R"("date_fin":"2026-04-30","est_permanente":false,"jour_semaine":"1","mois_annee":null,)"
              R"("heure_debut":"07:00","heure_fin":null,"type_reduction":"fixe","valeur_reduction":12.5,)"
              R"("valeur_reduction_max":1500.0,"seuil_montant":1500.0,"seuil_quantite":null,)"
              R"("produit_offert_uuid":null,"quantite_offerte":null,"quantite_requise":null,"quantite_cible":null,)"
              R"("prix_special_cible":null,"produits":[)"
              R"({"uuid":"uuid-2","produit_uuid":"P1","quantite_requise":1,"prix_special":15.0,"type_produit":"combinaison"},)"
              R"({"uuid":"uuid-3","produit_uuid":"P3","quantite_requise":2,"prix_special":null,"type_produit":"combinaison"}],)"
              R"("conditions":[)"
              R"({"uuid":"uuid-4","condition_type":"seuil_montant","condition_value":5,"operation":"<=",)"
              R"("produit_uuid":"P1","quantite":1},)"
              R"({"uuid":"uuid-5","condition_type":"combinaison","condition_value":0,"operation":">=",)"
              R"("produit_uuid":"P3","quantite":2}]})");
    // A null ligne means that the row did not exist before the operation, so undoing it amounts to
    // removing the row.
    EXPECT_EQ(ops[0].annulation().value_or(QString()).toStdString(),
              R"({"multi":[{"table":"promotions_locales","uuid":"uuid-1","ligne":null},)"
              R"({"table":"promotion_produits_locaux","uuid":"uuid-2","ligne":null},)"
              R"({"table":"promotion_produits_locaux","uuid":"uuid-3","ligne":null},)"
              R"({"table":"promotion_conditions_locales","uuid":"uuid-4","ligne":null},)"
              R"({"table":"promotion_conditions_locales","uuid":"uuid-5","ligne":null}]})");
}

TEST_F(Changements, lesMontantsEtPourcentagesPartentEnReels)
{
    // The last three fields are expected JSON texts: "null" is a JSON null, distinct from "0.0", a
    // real zero.
    struct Cas
    {
        const char *nom;
        bool euros;
        PromotionSaisie saisie;
        const char *valeur;
        const char *seuil;
        const char *prixCible;
    };
    // valeurReduction has two readings. As a percentage it counts hundredths, even in francs: 1250
    // gives 12.5 and 10000 gives 100.0. As a fixed discount it follows the currency: 1500 gives
    // 1500.0 in francs, which have no smaller unit here, while 1500 in euros gives 15.0, as the
    // target price shows. A threshold of 0 is sent as 0.0, an absent one as null. Each row has its
    // own promotion type, so the promotions piling up in the base do not conflict with one
    // another.
    const Cas cas[] = {
        {"pourcentage en francs", false,
         {.titre = QStringLiteral("Douze et demi"), .typePromotion = QStringLiteral("seuil_montant_reduction"),
          .valeurReduction = 1250, .seuilMontantMineur = 1500},
         "12.5", "1500.0", "null"},
        // 100 % is 100.0, never the integer 100.
        {"cent pour cent", false,
         {.titre = QStringLiteral("Tout"), .typePromotion = QStringLiteral("seuil_quantite_reduction"),
          .valeurReduction = 10000},
         "100.0", "null", "null"},
        {"remise fixe en francs", false,
         {.titre = QStringLiteral("Mille cinq cents"), .typePromotion = QStringLiteral("montant_atteint_reduction"),
          .typeReduction = QStringLiteral("fixe"), .valeurReduction = 1500, .seuilMontantMineur = 0},
         "1500.0", "0.0", "null"},
        {"prix de groupe en euros", true,
         {.titre = QStringLiteral("Trois pour quinze"), .typePromotion = QStringLiteral("quantite_prix_special"),
          .valeurReduction = 0, .quantiteCible = 3, .prixSpecialCibleMineur = 1500},
         "0.0", "null", "15.0"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Nothing in the loop goes back to francs, so the row in euros has to stay last; a row in
        // francs placed after it would be converted as euros.
        if (c.euros)
            baseEnEuros();
        service.creer(c.saisie);
        // The queue grows with each row, so only the last operation belongs to this case.
        const Json envoye = payload(operations().back());
        // Comparing texts keeps 100 and 100.0 apart, which comparing the numbers could miss.
        EXPECT_EQ(envoye.at("valeur_reduction").dump(), c.valeur);
        EXPECT_EQ(envoye.at("seuil_montant").dump(), c.seuil);
        EXPECT_EQ(envoye.at("prix_special_cible").dump(), c.prixCible);
    }
}

TEST_F(Changements, laModificationGardeStatutNumeroEtLignesInchangees)
{
    promotionDuServeur();
    PromotionSaisie saisie = saisieCombinaison();
    saisie.typeReduction = QStringLiteral("pourcentage");
    // Read as a percentage, 1000 counts hundredths and leaves as 10.0.
    saisie.valeurReduction = 1000;
    // P1 keeps its role, P2 leaves, P3 comes: only P1 keeps its row's uuid.
    const std::vector<PromotionProduitLocal> avant = service.detail(QStringLiteral("serveur"))->produits;
    // These copies are taken before the edit because the snapshot is compared with them
    // afterwards, when P2's row and the old condition are gone from the tables.
    const auto conditionAvant = service.detail(QStringLiteral("serveur"))->conditions.front();
    const PromotionLocale ligneAvant = lire(QStringLiteral("serveur"));
    service.modifier(QStringLiteral("serveur"), saisie);

    const PromotionLocale ligne = lire(QStringLiteral("serveur"));
    // Saving is not switching: the status and the number survive the edit, whereas the stored
    // month 06 gives way to null.
    EXPECT_EQ(ligne.statut(), QStringLiteral("inactif"));
    EXPECT_EQ(ligne.numero(), QStringLiteral("7"));
    EXPECT_EQ(ligne.moisAnnee(), std::nullopt);
    EXPECT_EQ(ligne.titre(), QStringLiteral("Duo du matin"));
    const auto detail = service.detail(QStringLiteral("serveur"));
    ASSERT_EQ(detail->produits.size(), 2u);
    // P1's row is kept but takes the entered values: same uuid, special price of 1500. P3 is the
    // only new product, so it draws uuid-1 and the two conditions draw the next two.
    EXPECT_EQ(detail->produits[0].uuid(), avant[0].uuid());
    EXPECT_EQ(detail->produits[0].prixSpecialMineur(), 1500);
    EXPECT_EQ(detail->produits[1].uuid(), QStringLiteral("uuid-1"));
    // Conditions are new at every save.
    ASSERT_EQ(detail->conditions.size(), 2u);
    EXPECT_EQ(detail->conditions[0].uuid(), QStringLiteral("uuid-2"));
    EXPECT_EQ(detail->conditions[1].uuid(), QStringLiteral("uuid-3"));

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    const Json envoye = payload(ops[0]);
    EXPECT_EQ(envoye.at("uuid"), "serveur");
    EXPECT_EQ(envoye.at("mois_annee"), nullptr);
    EXPECT_EQ(envoye.at("valeur_reduction").dump(), "10.0");
    // The order is part of the expectation: first the rows that existed, with their former
    // content, then the uuids created by this save, with a null ligne. P1 is listed although its
    // row is kept, because its content changes, and P2 because it goes. Restoring therefore both
    // brings old rows back and removes new ones.
    EXPECT_EQ(annulation(ops[0]).dump(),
              Json({{"multi",
                     {{{"table", "promotions_locales"}, {"uuid", "serveur"}, {"ligne", ligneAvant.toJson()}},
                      {{"table", "promotion_produits_locaux"}, {"uuid", avant[0].uuid().toStdString()}, {"ligne", avant[0].toJson()}},
                      {{"table", "promotion_produits_locaux"}, {"uuid", avant[1].uuid().toStdString()}, {"ligne", avant[1].toJson()}},
                      {{"table", "promotion_conditions_locales"},
                       {"uuid", conditionAvant.uuid().toStdString()},
                       {"ligne", conditionAvant.toJson()}},
                      {{"table", "promotion_produits_locaux"}, {"uuid", "uuid-1"}, {"ligne", nullptr}},
                      {{"table", "promotion_conditions_locales"}, {"uuid", "uuid-2"}, {"ligne", nullptr}},
                      {{"table", "promotion_conditions_locales"}, {"uuid", "uuid-3"}, {"ligne", nullptr}}}}})
                  .dump());
}

TEST_F(Changements, unProduitQuiChangeDeRoleChangeDeLigne)
{
    promotion(QStringLiteral("p"), QStringLiteral("Offert"), QStringLiteral("produit_achete_offert"));
    produit(QStringLiteral("p"), QStringLiteral("P1"));
    produit(QStringLiteral("p"), QStringLiteral("G"), {.typeProduit = QStringLiteral("offert")});
    const auto avant = service.detail(QStringLiteral("p"))->produits;
    // The same product twice in one role takes the old row once.
    PromotionSaisie saisie{.titre = QStringLiteral("Offert"),
                           .typePromotion = QStringLiteral("produit_achete_offert"),
                           .produits = {{.produitUuid = QStringLiteral("G")},
                                        {.produitUuid = QStringLiteral("P1")},
                                        {.produitUuid = QStringLiteral("P1"), .quantiteRequise = 2},
                                        {.produitUuid = QStringLiteral("P2"), .typeProduit = QStringLiteral("offert")}}};
    // Rows are matched by product and role. G was offert and now comes with the default role, so
    // it gets uuid-1. The first P1 takes back the old row, the second finds it taken and gets
    // uuid-2, and P2 is new and gets uuid-3.
    service.modifier(QStringLiteral("p"), saisie);
    const auto apres = service.detail(QStringLiteral("p"))->produits;
    ASSERT_EQ(apres.size(), 4u);
    // The detail follows the order of the entry and not that of the old rows, so the kept row of
    // P1 comes second.
    EXPECT_EQ(apres[0].uuid(), QStringLiteral("uuid-1"));
    EXPECT_EQ(apres[1].uuid(), avant[0].uuid());
    EXPECT_EQ(apres[2].uuid(), QStringLiteral("uuid-2"));
    EXPECT_EQ(apres[3].uuid(), QStringLiteral("uuid-3"));
}

TEST_F(Changements, leStatutNeSEcritQueSIlChange)
{
    promotionDuServeur();
    // The promotion is already inactif, so nothing is queued, and the single operation counted
    // below is the real switch.
    service.changerStatut(QStringLiteral("serveur"), false);
    EXPECT_TRUE(operations().empty());

    const PromotionLocale avant = lire(QStringLiteral("serveur"));
    service.changerStatut(QStringLiteral("serveur"), true);
    EXPECT_EQ(lire(QStringLiteral("serveur")).statut(), QStringLiteral("actif"));
    ASSERT_EQ(operations().size(), 1u);
    const OutboxOp op = operations().back();
    EXPECT_EQ(op.type(), QStringLiteral("promotion.statut"));
    // The payload holds only the key and the status, and the snapshot only the promotion's row,
    // because a switch touches neither products nor conditions.
    EXPECT_EQ(op.payload(), QStringLiteral(R"({"uuid":"serveur","statut":"actif"})"));
    EXPECT_EQ(annulation(op).dump(),
              Json({{"multi", {{{"table", "promotions_locales"}, {"uuid", "serveur"}, {"ligne", avant.toJson()}}}}}).dump());

    // A status from the server is replaced by a word of the workstation.
    changerStatut(QStringLiteral("serveur"), QStringLiteral("expire"));
    // An expired promotion is not on either, and yet the call writes: the word expire differs from
    // inactif, and that difference is what counts, not whether the promotion is active.
    service.changerStatut(QStringLiteral("serveur"), false);
    EXPECT_EQ(lire(QStringLiteral("serveur")).statut(), QStringLiteral("inactif"));
    EXPECT_EQ(operations().back().payload(), QStringLiteral(R"({"uuid":"serveur","statut":"inactif"})"));
}

TEST_F(Changements, laSuppressionEmporteLignesEtConditionsMemeActive)
{
    promotionDuServeur();
    // The helper sets the status word itself. The deletion must go through without the promotion
    // being switched off first.
    changerStatut(QStringLiteral("serveur"), QStringLiteral("actif"));
    const PromotionDetail avant = *service.detail(QStringLiteral("serveur"));
    // This second promotion holds P1 too, which shows that product rows are deleted by promotion
    // and not by product: exactly one must remain, its own.
    promotion(QStringLiteral("autre"), QStringLiteral("Autre"), QStringLiteral("lot_prix_fixe"));
    produit(QStringLiteral("autre"), QStringLiteral("P1"));

    service.supprimer(QStringLiteral("serveur"));
    EXPECT_FALSE(service.detail(QStringLiteral("serveur")));
    EXPECT_EQ(base.selectionner(base.promotionProduitsLocaux()).size(), 1u);
    EXPECT_TRUE(base.selectionner(base.promotionConditionsLocales()).empty());
    const OutboxOp op = operations().back();
    EXPECT_EQ(op.type(), QStringLiteral("promotion.supprimer"));
    EXPECT_EQ(op.payload(), QStringLiteral(R"({"uuid":"serveur"})"));
    // The payload needs only the key, but the snapshot has to hold the full rows, promotion first,
    // then products, then conditions, because the local tables no longer have them.
    Json entrees = Json::array();
    entrees.push_back({{"table", "promotions_locales"}, {"uuid", "serveur"}, {"ligne", avant.promotion.toJson()}});
    for (const auto &p : avant.produits)
        entrees.push_back({{"table", "promotion_produits_locaux"}, {"uuid", p.uuid().toStdString()}, {"ligne", p.toJson()}});
    for (const auto &c : avant.conditions)
        entrees.push_back({{"table", "promotion_conditions_locales"}, {"uuid", c.uuid().toStdString()}, {"ligne", c.toJson()}});
    EXPECT_EQ(annulation(op).dump(), Json({{"multi", entrees}}).dump());
}

// Uses the base fixture, because the constructor of Changements would already grant the rights
// under test.
TEST_F(BancPromotions, chaqueChangementDemandeSonDroitPuisSaPromotion)
{
    // Stored inactive, so that a status change wrongly let through would show in the last check.
    promotion(QStringLiteral("p"), QStringLiteral("Lot"), QStringLiteral("lot_prix_fixe"), {.statut = QStringLiteral("inactif")});
    struct Cas
    {
        const char *nom;
        QLatin1String droit;
        std::function<void(const QString &)> operation;
    };
    const Cas cas[] = {
        {"creation", droits::promotions_create, [&](const QString &) { service.creer(saisieLot()); }},
        {"modification", droits::promotions_edit, [&](const QString &uuid) { service.modifier(uuid, saisieLot()); }},
        {"statut", droits::promotions_edit, [&](const QString &uuid) { service.changerStatut(uuid, true); }},
        {"suppression", droits::promotions_delete, [&](const QString &uuid) { service.supprimer(uuid); }},
    };
    // Every right but the one asked, and the view right.
    const QStringList tous = {droits::promotions_view, droits::promotions_create, droits::promotions_edit,
                              droits::promotions_delete};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Rights add up in the table. Without this reset the second case would start with all four
        // rights, left by the first, and would not be refused.
        base.supprimerTout(base.droitsLocaux());
        QStringList autres = tous;
        autres.removeAll(c.droit);
        accorder(autres);
        try {
            c.operation(QStringLiteral("p"));
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &refus) {
            EXPECT_EQ(refus.code(), QStringLiteral("droit_insuffisant"));
            EXPECT_EQ(refus.message(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        }
        // With the right, an unknown promotion is reported as such.
        accorder({c.droit});
        // Creation is left out: it has no stored promotion to find, and once allowed it would
        // queue an operation, which the check after the loop excludes.
        if (c.droit != droits::promotions_create) {
            try {
                c.operation(QStringLiteral("inconnue"));
                ADD_FAILURE() << "accepte";
            } catch (const GestionException &refus) {
                EXPECT_EQ(refus.code(), QStringLiteral("introuvable"));
                EXPECT_EQ(refus.message(), QStringLiteral("Promotion introuvable."));
            }
        }
    }
    // Whether refused for the right or for the unknown key, the calls must not have written
    // anything.
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(lire(QStringLiteral("p")).statut(), QStringLiteral("inactif"));
}

// What the server's refusal undoes: each operation's snapshot puts the rows
// back as they were before it.
TEST_F(Changements, lInstantaneDeChaqueOperationRemetLesLignesCommeAvant)
{
    promotionDuServeur();
    struct Cas
    {
        const char *nom;
        std::function<void()> operation;
    };
    // The cases share one base and run in turn. The restore ending each of them gives the next the
    // same stored promotion, so the deletion can be followed by nothing but a full recovery of its
    // rows.
    const Cas cas[] = {
        {"creation", [&] { service.creer(saisieLot()); }},
        {"modification", [&] { service.modifier(QStringLiteral("serveur"), saisieCombinaison()); }},
        {"statut", [&] { service.changerStatut(QStringLiteral("serveur"), true); }},
        {"suppression", [&] { service.supprimer(QStringLiteral("serveur")); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto promotionsAvant = parCle(base.promotionsLocales());
        const auto produitsAvant = parCle(base.promotionProduitsLocaux());
        const auto conditionsAvant = parCle(base.promotionConditionsLocales());

        c.operation();
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        // Makes sure that the operation did change the table; otherwise finding the old rows after
        // the restore would prove nothing.
        EXPECT_NE(parCle(base.promotionsLocales()), promotionsAvant);
        RestaurationAnnulation restauration(base);
        // A snapshot can span three tables, so the restore runs in one transaction and applies as
        // a whole.
        EXPECT_EQ(base.transaction([&] { return restauration.restaurer(ops.back().annulation().value_or(QString())); }),
                  0);

        EXPECT_EQ(parCle(base.promotionsLocales()), promotionsAvant);
        EXPECT_EQ(parCle(base.promotionProduitsLocaux()), produitsAvant);
        EXPECT_EQ(parCle(base.promotionConditionsLocales()), conditionsAvant);
        // The next case expects to find its own operation alone in the queue.
        base.supprimerTout(base.outboxOps());
    }
}

TEST_F(Changements, uneEcritureQuiEchoueNeLaisseRien)
{
    promotionDuServeur();
    struct Cas
    {
        const char *nom;
        const char *declencheur;
        std::function<void()> operation;
    };
    // RAISE(ABORT) fails the insert that fired the trigger. Here the queue refuses the operation,
    // so rows written earlier in the same call must be undone with it: a local change without its
    // operation would not reach the server.
    const char *fileFermee = "CREATE TRIGGER refus BEFORE INSERT ON outbox_ops BEGIN SELECT RAISE(ABORT, 'refus'); END";
    // The trigger on conditions fires once the table holds a row. The stored condition is
    // replaced, so the first new one goes in at a count of 0 and the second, at a count of 1, is
    // refused. This needs an entry with two conditions, as saisieCombinaison has.
    const Cas cas[] = {
        {"creation, file fermee", fileFermee, [&] { service.creer(saisieLot()); }},
        {"modification, file fermee", fileFermee,
         [&] { service.modifier(QStringLiteral("serveur"), saisieCombinaison()); }},
        // The promotion row and its products are written when the second
        // condition fails.
        {"modification, seconde condition refusee",
         "CREATE TRIGGER refus BEFORE INSERT ON promotion_conditions_locales WHEN (SELECT count(*) FROM "
         "promotion_conditions_locales) >= 1 BEGIN SELECT RAISE(ABORT, 'refus'); END",
         [&] { service.modifier(QStringLiteral("serveur"), saisieCombinaison()); }},
        {"statut, file fermee", fileFermee, [&] { service.changerStatut(QStringLiteral("serveur"), true); }},
        {"suppression, file fermee", fileFermee, [&] { service.supprimer(QStringLiteral("serveur")); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Plain selects are enough here, unlike in the restore test: a rollback leaves the rows in
        // place with their rowid instead of writing them again.
        const auto promotionsAvant = base.selectionner(base.promotionsLocales());
        const auto produitsAvant = base.selectionner(base.promotionProduitsLocaux());
        const auto conditionsAvant = base.selectionner(base.promotionConditionsLocales());
        base.executerSql(QString::fromUtf8(c.declencheur));
        EXPECT_ANY_THROW(c.operation());
        // The cases create a trigger under the same name, so it must go before the next one.
        // EXPECT_ANY_THROW does not end the test, so this line is reached even if the operation
        // goes through.
        base.executerSql(QStringLiteral("DROP TRIGGER refus"));
        EXPECT_EQ(base.selectionner(base.promotionsLocales()), promotionsAvant);
        EXPECT_EQ(base.selectionner(base.promotionProduitsLocaux()), produitsAvant);
        EXPECT_EQ(base.selectionner(base.promotionConditionsLocales()), conditionsAvant);
        EXPECT_TRUE(operations().empty());
    }
}
