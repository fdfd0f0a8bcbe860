/*
 * Follows a purchase order through the stock service: saved as a draft, saved again, validated,
 * deleted. Each test calls the service, then reads the order, its lines and the queued operation,
 * whose payload goes to the server and whose snapshot undoes the change if the server refuses. Two
 * tests feed the snapshot to RestaurationAnnulation and expect the former rows back. Two others
 * use the hooks avantUuid and avantHorloge to change the database between the checks and the
 * transaction. Expected keys such as u-1 and u-2 depend on the order in which uuids are drawn, so
 * an extra draw shifts them.
 */
#include "tests/stocks/banc_achats.h"

#include "data/restauration_annulation.h"
#include "gestion/droits.h"

namespace {

using Json = nlohmann::ordered_json;
using Lignes = StocksService::LignesCommande;


// The helpers either go through the service, which also queues an operation, or write the tables
// directly, which queues nothing. Tests that look at a single operation empty the queue after
// their own preparation.
class Commandes : public BancAchats
{
public:
    Commandes() { remettre(); }

    // An active and a deactivated supplier, two products, the three rights.
    void remettre()
    {
        repartir({droits::commandes_create, droits::commandes_valider, droits::commandes_delete});
        fournisseur("f-1", "Sodeci");
        fournisseur("f-2", "Bolloré", "desc");
        produit("p-1", "Riz 25 kg", 1000, 1180);
        produit("p-2", "Huile 5 l", 200, 236);
    }
    // Each line pairs a product uuid with a quantity in whole units. Without a uuid the service
    // creates an order; the returned uuid is then the way to reach it.
    QString enregistrer(const Lignes &lignes, std::optional<QString> uuid = std::nullopt,
                        const QString &commentaire = {}, const QString &fournisseurUuid = QStringLiteral("f-1"))
    {
        return stocks.enregistrerCommande(commentaire, fournisseurUuid, lignes, uuid);
    }
    std::optional<CommandeLocale> commande(const QString &uuid) { return base.commandesLocales().trouver(uuid); }
    // The order's lines as {produit: [uuid, quantite_milli, pu ht, pu ttc, total ht, total ttc]}.
    Json lignes(const QString &commandeUuid)
    {
        // Sorted by product so that the dump does not depend on the order of insertion. The result
        // is keyed by product, so two lines for the same product would show as one.
        const auto &details = base.commandeDetailsLocaux();
        Json resultat = Json::object();
        for (const CommandeDetailLocal &l :
             base.selectionner(details, {.condition = details.commandeUuid().egal(commandeUuid),
                                         .ordre = {details.produitUuid().croissant()}}))
            resultat[l.produitUuid().toStdString()] = {l.uuid().toStdString(), l.quantiteMilli(), l.puAchatHtMineur(),
                                                       l.puAchatTtcMineur(), l.totalHtMineur(), l.totalTtcMineur()};
        return resultat;
    }
    // Changes the product's own prices only; lines already saved keep theirs. The price with tax
    // goes to prixAchatMineur, the one without to prixAchatHtMineur.
    void prix(const char *produitUuid, qint64 ht, qint64 ttc)
    {
        const auto &produits = base.produitsLocaux();
        base.mettreAJour(produits, ProduitsLocauxCompanion{.prixAchatMineur = ttc, .prixAchatHtMineur = ht},
                         produits.uuid().egal(QString::fromUtf8(produitUuid)));
    }
    // Writes the status straight into the table, as a pull from the server would, without the
    // service's checks and without a queued operation.
    void statut(const QString &uuid, const char *valeur)
    {
        const auto &commandes = base.commandesLocales();
        base.mettreAJour(commandes, CommandesLocalesCompanion{.statut = QString::fromUtf8(valeur)},
                         commandes.uuid().egal(uuid));
    }
    // Everything the purchase operations may write.
    Json etat()
    {
        // Orders come first, then lines, so with a single order it is element 0. Products,
        // suppliers and the outbox are left out: tests check the queue separately.
        Json tout = Json::array();
        for (const CommandeLocale &c : base.selectionner(base.commandesLocales()))
            tout.push_back(c.toJson());
        for (const CommandeDetailLocal &l : base.selectionner(base.commandeDetailsLocaux()))
            tout.push_back(l.toJson());
        return tout;
    }
};

TEST_F(Commandes, unPremierEnregistrementPrendLesPrixDuProduitEtEnvoieDesUnites)
{
    // The comment holds only blanks, and is expected as null both in the row and in the payload.
    const QString uuid = enregistrer({{QStringLiteral("p-1"), 3}}, std::nullopt, QStringLiteral("   "));
    EXPECT_EQ(uuid, QStringLiteral("u-1"));

    const auto cree = commande(uuid);
    ASSERT_TRUE(cree);
    // The totals come from the product's prices at the time of the save: 3 x 1000 = 3000 without
    // tax and 3 x 1180 = 3540 with it.
    EXPECT_EQ(cree->toJson().dump(), Json({{"uuid", "u-1"},
                                           {"noCommande", nullptr},
                                           {"dateCommande", "2026-03-29T10:00:00.000"},
                                           {"fournisseurUuid", "f-1"},
                                           {"commentaire", nullptr},
                                           {"statut", "encours"},
                                           {"totalHtMineur", 3000},
                                           {"totalTtcMineur", 3540}})
                                         .dump());
    // The order drew u-1, so its line gets u-2. The quantity is stored in thousandths, 3 becoming
    // 3000, while the payload below sends 3.
    EXPECT_EQ(lignes(uuid).dump(), Json({{"p-1", {"u-2", 3000, 1000, 1180, 3000, 3540}}}).dump());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("commande.enregistrer"));
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(R"({"uuid":"u-1","fournisseur_uuid":"f-1","commentaire":null,)"
                             R"("lignes":[{"uuid":"u-2","produit_uuid":"p-1","quantite":3}]})"));
    // Both rows are new, so both entries have a null line: undoing this save means removing them.
    EXPECT_EQ(ops[0].annulation(),
              QStringLiteral(R"({"multi":[{"table":"commandes_locales","uuid":"u-1","ligne":null},)"
                             R"({"table":"commande_details_locaux","uuid":"u-2","ligne":null}]})"));
}

TEST_F(Commandes, unBrouillonReenregistreGardeSesPrixSesClesEtSonInstantaneRendLAncien)
{
    const QString uuid = enregistrer({{QStringLiteral("p-1"), 3}, {QStringLiteral("p-2"), 1}});
    // Taken before prices, clock and order change, as the state that the restoration at the end
    // must give back.
    const Json avant = etat();
    base.supprimerTout(base.outboxOps());
    // New prices for both products, so that a line recomputed at today's price would differ from
    // one that kept its own.
    prix("p-1", 1100, 1300);
    prix("p-2", 250, 300);
    produit("p-3", "Sucre", 50, 59);
    // A day later, so that a save that dated the order again would be noticed.
    app.maintenant = app.maintenant.addDays(1);

    // The first product stays, the second goes, a third comes; the supplier
    // given is ignored for an existing order, even a deactivated one.
    enregistrer({{QStringLiteral("p-3"), 2}, {QStringLiteral("p-1"), 4}}, uuid, QStringLiteral(" urgent "),
                QStringLiteral("f-2"));

    const auto apres = commande(uuid);
    EXPECT_EQ(apres->dateCommande(), QStringLiteral("2026-03-29T10:00:00.000"));
    EXPECT_EQ(apres->fournisseurUuid(), QStringLiteral("f-1"));
    EXPECT_EQ(apres->commentaire(), QStringLiteral("urgent"));
    // The line kept uses its old price and the new one the current price: 4 x 1000 + 2 x 50
    // without tax, 4 x 1180 + 2 x 59 with it.
    EXPECT_EQ(apres->totalHtMineur(), 4000 + 100);
    EXPECT_EQ(apres->totalTtcMineur(), 4720 + 118);
    // p-1 keeps its key u-2. The new line gets u-5, since u-1 to u-3 went to the order and its
    // first two lines and one more to the first queued operation.
    EXPECT_EQ(lignes(uuid).dump(),
              Json({{"p-1", {"u-2", 4000, 1000, 1180, 4000, 4720}}, {"p-3", {"u-5", 2000, 50, 59, 100, 118}}}).dump());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    // The payload lists the lines in the order the caller gave them, p-3 first, unlike the sorted
    // helper above.
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(R"({"uuid":"u-1","fournisseur_uuid":"f-1","commentaire":"urgent","lignes":[)"
                             R"({"uuid":"u-5","produit_uuid":"p-3","quantite":2},)"
                             R"({"uuid":"u-2","produit_uuid":"p-1","quantite":4}]})"));

    // The server refuses it: the former draft and its removed line come
    // back, the line it added goes.
    RestaurationAnnulation(base).restaurer(*ops[0].annulation());
    // Whole rows are compared, so the comment, totals, prices and keys must all come back, not
    // just the set of lines.
    EXPECT_EQ(etat().dump(), avant.dump());
}

TEST_F(Commandes, lesRefusDUnEnregistrementNEcriventRien)
{
    // One refused save per case. The default members let most cases give only the call and the
    // expected code.
    struct Cas
    {
        const char *nom;
        std::function<void(Commandes &)> appel;
        const char *code;
        QString message;
        // The right withdrawn before the call; when empty, the case keeps all three.
        QString sansDroit = {};
        // What stands before the call, written outside the comparison.
        std::function<void(Commandes &)> preparer = {};
    };
    // Exactly at the accepted limit, so the one blank added below makes 1001.
    const QString mille = QString(1000, QLatin1Char('c'));
    // Several cases save no line at all. A draft without lines is accepted, so the comment or the
    // supplier is the only possible cause of the refusal.
    const Cas cas[] = {
        {"sans son droit", [](Commandes &c) { c.enregistrer({{QStringLiteral("p-1"), 1}}); }, "droit_insuffisant",
         {}, droits::commandes_create},
        // Counted as entered, blanks included.
        {"commentaire de 1001",
         [&](Commandes &c) { c.enregistrer({}, std::nullopt, mille + QLatin1Char(' ')); }, "commentaire_trop_long",
         {}},
        {"commande validee", [](Commandes &c) { c.enregistrer({{QStringLiteral("p-1"), 2}}, QStringLiteral("u-1")); },
         "commande_non_modifiable", {},
         {},
         [](Commandes &c) {
             // The case then saves under the literal u-1, so this order must be the first thing to
             // draw a uuid after remettre.
             c.statut(c.enregistrer({{QStringLiteral("p-1"), 1}}), "valide");
             c.base.supprimerTout(c.base.outboxOps());
         }},
        {"fournisseur inconnu",
         [](Commandes &c) { c.enregistrer({}, std::nullopt, {}, QStringLiteral("f-9")); }, "fournisseur_inconnu",
         {}},
        {"fournisseur desactive pour une nouvelle commande",
         [](Commandes &c) { c.enregistrer({}, std::nullopt, {}, QStringLiteral("f-2")); }, "fournisseur_inactif",
         {}},
        // An unknown uuid is a new order.
        {"uuid inconnu avec un fournisseur desactive",
         [](Commandes &c) { c.enregistrer({}, QStringLiteral("c-9"), {}, QStringLiteral("f-2")); },
         "fournisseur_inactif", {}},
        {"une quantite nulle parmi des bonnes",
         [](Commandes &c) { c.enregistrer({{QStringLiteral("p-1"), 2}, {QStringLiteral("p-2"), 0}}); },
         "quantite_invalide", {}},
        {"une quantite negative", [](Commandes &c) { c.enregistrer({{QStringLiteral("p-1"), -1}}); },
         "quantite_invalide", {}},
        {"produit inconnu", [](Commandes &c) { c.enregistrer({{QStringLiteral("p-1"), 1}, {QStringLiteral("p-9"), 1}}); },
         "produit_inconnu", {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Also gives back the right that an earlier case withdrew.
        remettre();
        if (!c.sansDroit.isEmpty())
            retirerDroit(c.sansDroit);
        if (c.preparer)
            c.preparer(*this);
        // The state is passed as a function so that it can be read on both sides of the call.
        refuseSansRienEcrire([&] { c.appel(*this); }, c.code, c.message, [this] { return etat(); });
    }
}

TEST_F(Commandes, lesCasLimitesAcceptes)
{
    // A comment of exactly 1000, a draft without line, then saved again once
    // its supplier was deactivated.
    const QString uuid = enregistrer({}, std::nullopt, QString(1000, QLatin1Char('c')));
    EXPECT_EQ(commande(uuid)->totalTtcMineur(), 0);
    base.mettreAJour(base.fournisseursLocaux(), FournisseursLocauxCompanion{.statut = QStringLiteral("desc")},
                     base.fournisseursLocaux().uuid().egal(QStringLiteral("f-1")));
    // The supplier's status matters only when an order is created, so this save of an existing one
    // passes.
    enregistrer({{QStringLiteral("p-2"), 1}}, uuid);
    EXPECT_EQ(commande(uuid)->totalTtcMineur(), 236);
    // Each save queues its own operation; the second does not replace the first.
    EXPECT_EQ(operations().size(), 2u);
}

// A pull may land between the checks and the transaction: the status the
// save relies on is read again inside it.
TEST_F(Commandes, uneValidationArriveeEntreLesVerificationsEtLaTransactionRefuseLEnregistrement)
{
    const QString uuid = enregistrer({{QStringLiteral("p-1"), 1}});
    base.supprimerTout(base.outboxOps());
    const Json avant = etat();
    // The new line's key is the last thing made before the transaction.
    avantUuid = [&] { statut(uuid, "valide"); };

    // p-1 keeps its key, but p-2 has no line yet and needs one. Drawing that key fires the hook
    // after the checks have seen a draft.
    EXPECT_EQ(refusDe([&] { enregistrer({{QStringLiteral("p-1"), 1}, {QStringLiteral("p-2"), 5}}, uuid); }).first,
              QStringLiteral("commande_non_modifiable"));
    // Only the pulled status may differ. It was written before the transaction began, so the
    // rollback does not take it away, and no trace of p-2 remains.
    Json attendu = avant;
    attendu[0]["statut"] = "valide";
    EXPECT_EQ(etat().dump(), attendu.dump());
    EXPECT_TRUE(operations().empty());
}

TEST_F(Commandes, laValidationTotaliseLesLignesDeLaTransactionEtDateLaCommande)
{
    const QString uuid = enregistrer({{QStringLiteral("p-1"), 3}});
    base.supprimerTout(base.outboxOps());
    // Copied before validation, since the snapshot must hold this row with its draft status, old
    // date and old totals.
    const CommandeLocale avant = *commande(uuid);
    // Moved to another day, with milliseconds, to show that validation replaces the draft's date
    // with its own time.
    app.maintenant = QDateTime(QDate(2026, 4, 2), QTime(8, 30, 15, 250));
    // A pulled line arrives after the checks: the totals count it.
    avantHorloge = [&] {
        // The line carries its own totals, 400 and 472, which the order's stored totals do not
        // include yet.
        base.inserer(base.commandeDetailsLocaux(),
                     CommandeDetailsLocauxCompanion::insert(QStringLiteral("d-9"), uuid, QStringLiteral("p-2"), 2000,
                                                            {.totalHtMineur = 400, .totalTtcMineur = 472}));
    };

    stocks.validerCommande(uuid);

    const CommandeLocale apres = *commande(uuid);
    EXPECT_EQ(apres.statut(), QStringLiteral("valide"));
    EXPECT_EQ(apres.dateCommande(), QStringLiteral("2026-04-02T08:30:15.250"));
    // 3 x 1000 from the saved line plus 400 from the pulled one. Totals taken from the order row
    // or from the earlier checks would give 3000.
    EXPECT_EQ(apres.totalHtMineur(), 3400);
    EXPECT_EQ(apres.totalTtcMineur(), 3540 + 472);
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("commande.valider"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"u-1"})"));
    // The snapshot has the order alone, because validation changes no line.
    EXPECT_EQ(ops[0].annulation().value_or(QString()).toStdString(),
              Json({{"multi", {{{"table", "commandes_locales"}, {"uuid", "u-1"}, {"ligne", avant.toJson()}}}}}).dump());
}

TEST_F(Commandes, lesRefusDeValidationEtDeSuppression)
{
    // Each call receives a fresh draft with one line and may bring it to the state that gets
    // refused.
    struct Cas
    {
        const char *nom;
        std::function<void(Commandes &, const QString &brouillon)> appel;
        const char *code;
        QString message;
        QString sansDroit = {};
    };
    const Cas cas[] = {
        {"validation sans son droit", [](Commandes &c, const QString &u) { c.stocks.validerCommande(u); },
         "droit_insuffisant", {}, droits::commandes_valider},
        {"validation d'une inconnue", [](Commandes &c, const QString &) { c.stocks.validerCommande(QStringLiteral("c-9")); },
         "introuvable", {}},
        {"deuxieme validation",
         [](Commandes &c, const QString &u) {
             // The first validation must succeed. Its operation is removed so that the empty queue
             // expected at the end speaks only of the second.
             c.stocks.validerCommande(u);
             c.base.supprimerTout(c.base.outboxOps());
             c.stocks.validerCommande(u);
         },
         "commande_deja_validee", {}},
        {"validation sans ligne",
          [](Commandes &c, const QString &) {
             // A second order without lines, since the draft passed in has one and would be
             // validated.
             const QString vide = c.enregistrer({});
             c.base.supprimerTout(c.base.outboxOps());
             c.stocks.validerCommande(vide);
         },
         "commande_vide", {}},
        {"suppression sans son droit", [](Commandes &c, const QString &u) { c.stocks.supprimerCommande(u); },
         "droit_insuffisant", {}, droits::commandes_delete},
        {"suppression d'une inconnue",
         [](Commandes &c, const QString &) { c.stocks.supprimerCommande(QStringLiteral("c-9")); }, "introuvable",
         {}},
        {"suppression avec un bon annule",
         [](Commandes &c, const QString &u) {
             // Even a cancelled delivery note still linked to the order blocks its deletion, and
             // the message counts it.
             c.bonLivraison("bl-1", "f-1", u, "annuler");
             c.stocks.supprimerCommande(u);
         },
         "commande_avec_bl", QStringLiteral("Suppression impossible : cette commande est liée à 1 bon de livraison.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        remettre();
        const QString brouillon = enregistrer({{QStringLiteral("p-1"), 1}});
        // Saving the draft queued an operation, which would otherwise be mistaken for one left by
        // the refused call.
        base.supprimerTout(base.outboxOps());
        if (!c.sansDroit.isEmpty())
            retirerDroit(c.sansDroit);
        // The state is not compared here, because some calls write rows themselves before reaching
        // the refusal.
        refusAttendu([&] { c.appel(*this, brouillon); }, c.code, c.message);
        EXPECT_TRUE(operations().empty());
    }
}

TEST_F(Commandes, uneCommandeValideeSansBonSeSupprimeAvecSesLignes)
{
    const QString uuid = enregistrer({{QStringLiteral("p-1"), 1}, {QStringLiteral("p-2"), 2}});
    // Validated first: the status alone does not prevent deletion when no delivery note is linked.
    stocks.validerCommande(uuid);
    const Json avant = etat();
    base.supprimerTout(base.outboxOps());

    stocks.supprimerCommande(uuid);

    EXPECT_EQ(etat(), Json::array());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("commande.supprimer"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"u-1"})"));
    const auto entrees = InstantaneAnnulation::entrees(*ops[0].annulation());
    // One entry for the order and one for each of its two lines, the order first.
    ASSERT_EQ(entrees.size(), 3u);
    EXPECT_EQ(entrees[0]["table"], "commandes_locales");
    RestaurationAnnulation(base).restaurer(*ops[0].annulation());
    // The order comes back validated, with both lines, exactly as it stood before the deletion.
    EXPECT_EQ(etat().dump(), avant.dump());
}

} // namespace
