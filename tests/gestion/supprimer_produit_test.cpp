/*
 * Exercises product deletion, and the undoing of queued operations, on a local database. Each
 * deletion test prepares product and basket rows, calls gestionProduits, then reads the products,
 * the basket and the outbox together, because a deletion changes all three or none. The undo text
 * stored with an operation is given back to RestaurationAnnulation to play the server's refusal.
 */
#include "tests/gestion/banc_produits.h"

#include "data/restauration_annulation.h"
#include "data/sqlite_exception.h"
#include "gestion/droits.h"

namespace {

// Title, 1000 and 350000 are the same for each line, so the tests tell lines apart by uuid and
// product alone.
void mettreAuPanier(AppDatabase &base, const char *uuid, const QString &produit, qint64 ordre)
{
    base.inserer(base.panierLignesLocales(),
                 PanierLignesLocalesCompanion::insert(QString::fromUtf8(uuid), produit, QStringLiteral("Article"), 1000,
                                                      350000, ordre));
}

// No sort is requested. The tests compare against a list of one line, so the order of the rows
// plays no part.
std::vector<QString> lignesDuPanier(AppDatabase &base)
{
    std::vector<QString> uuids;
    for (const PanierLigneLocale &ligne : base.selectionner(base.panierLignesLocales()))
        uuids.push_back(ligne.uuid());
    return uuids;
}

} // namespace

using SupprimerProduit = ProduitsEssai;
using AnnulationProduit = ProduitsEssai;

TEST_F(SupprimerProduit, sansLeDroitOuSansLeProduitRienNEstEcrit)
{
    struct Cas
    {
        const char *nom;
        std::function<void(BancProduits &)> preparer;
        const char *code;
        const char *message;
    };
    const Cas cas[] = {
        {"sans aucun droit", [](BancProduits &b) { b.retirerDroits(); }, "droit_insuffisant",
         "Vous n'avez pas le droit d'effectuer cette action."},
        {"le droit de modifier ne suffit pas",
         [](BancProduits &b) {
             // Starting from no rights leaves these two as the only ones granted, which shows that
             // neither of them opens the deletion.
             b.retirerDroits();
             b.accorder({droits::products_edit, droits::products_create});
         },
         "droit_insuffisant", "Vous n'avez pas le droit d'effectuer cette action."},
        {"produit absent", [](BancProduits &b) { b.base.supprimerTout(b.base.produitsLocaux()); }, "introuvable",
         "Produit introuvable."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // One fixture serves the three cases, so each begins with remettre. The basket line goes
        // in after it, and the case's own change comes last.
        remettre();
        mettreAuPanier(base, "l-1", riz, 1);
        c.preparer(*this);
        // Taken after the preparation: in the missing product case the table has just been
        // emptied, and empty is the state to find again.
        const auto avant = produits();

        EXPECT_EQ(refus([&] { gestionProduits.supprimerProduit(riz); }),
                  std::pair(QString::fromUtf8(c.code), QString::fromUtf8(c.message)));
        EXPECT_EQ(produits(), avant);
        EXPECT_EQ(lignesDuPanier(base), std::vector<QString>{QStringLiteral("l-1")});
        EXPECT_TRUE(operations().empty());
    }
}

TEST_F(SupprimerProduit, rienNEmpecheLaSuppressionEtLePanierPerdSesLignes)
{
    // Stock, a composition and two basket lines of its own: none of them holds it back.
    const QString autre = QStringLiteral("77777777-7777-4777-8777-777777777777");
    ajouterProduit(autre, QStringLiteral("Huile"), {.typeProduit = QStringLiteral("Plat")});
    base.inserer(base.compositionsLocales(), CompositionsLocalesCompanion::insert(QStringLiteral("c-1"), autre, riz, 500));
    mettreAuPanier(base, "l-1", riz, 1);
    mettreAuPanier(base, "l-2", autre, 2);
    mettreAuPanier(base, "l-3", riz, 3);
    // Copied before the deletion, as the reference for both the undo text and the restored row.
    const ProduitLocal avant = *produit(riz);

    gestionProduits.supprimerProduit(riz);

    EXPECT_EQ(produit(riz), std::nullopt);
    EXPECT_TRUE(produit(autre));
    EXPECT_EQ(lignesDuPanier(base), std::vector<QString>{QStringLiteral("l-2")});
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops.front().type(), QStringLiteral("produit.supprimer"));
    // Compared as dumped text, so key order counts too. The payload names only the uuid, while the
    // undo text below keeps the whole row.
    EXPECT_EQ(ops.front().payload().toStdString(), Json({{"uuid", riz.toStdString()}}).dump());
    ASSERT_TRUE(ops.front().annulation());
    EXPECT_EQ(ops.front().annulation()->toStdString(),
              Json({{"table", "produits_locaux"}, {"uuid", riz.toStdString()}, {"ligne", avant.toJson()}}).dump());

    // Refused by the server, the deletion brings the product back, not its basket lines.
    base.transaction([&] { RestaurationAnnulation(base).restaurer(*ops.front().annulation()); });
    EXPECT_EQ(produit(riz), avant);
    EXPECT_EQ(lignesDuPanier(base), std::vector<QString>{QStringLiteral("l-2")});
}

TEST_F(AnnulationProduit, creationEtModificationRefuseesSontDefaites)
{
    const ProduitLocal avant = *produit(riz);
    const QString cree = gestionProduits.creerProduit({.libelle = QStringLiteral("Sel"), .prixVenteMineur = 200});
    gestionProduits.modifierProduit(riz, {{"libelle", "Riz brise"}, {"statut", "in"}});
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);

    // The operations are undone in the order they were queued. They concern two different
    // products, so neither restoration depends on the other.
    base.transaction([&] {
        RestaurationAnnulation(base).restaurer(*ops[0].annulation());
        RestaurationAnnulation(base).restaurer(*ops[1].annulation());
    });

    // Undoing a creation removes the row, whereas undoing a modification puts the earlier row
    // back.
    EXPECT_EQ(produit(cree), std::nullopt);
    EXPECT_EQ(produit(riz), avant);
}

TEST_F(SupprimerProduit, uneEcritureRefuseeParLaBaseNeLaisseNiSuppressionNiOperation)
{
    mettreAuPanier(base, "l-1", riz, 1);
    // The trigger aborts each insert into outbox_ops. The product and its basket line can only
    // survive if their deletion is rolled back along with the failed outbox write.
    base.executerSql(
        QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON outbox_ops BEGIN SELECT RAISE(ABORT, 'file fermee'); END"));
    const ProduitLocal avant = *produit(riz);

    // A database failure comes out as SqliteException, not as a refusal with a code and a message.
    EXPECT_THROW(gestionProduits.supprimerProduit(riz), SqliteException);

    EXPECT_EQ(produit(riz), avant);
    EXPECT_EQ(lignesDuPanier(base), std::vector<QString>{QStringLiteral("l-1")});
    EXPECT_TRUE(operations().empty());
}
