/*
 * Checks what the till reads back from a company database: product search by text and by barcode,
 * receipts, a sale's reductions, the latest sales and the sale contexts. The fixture's helpers
 * write rows straight into the tables, then the tests question the service and compare uuids in
 * order. For the text search, a plain LIKE query over the product table serves as the reference,
 * and the index tables are compared with the products themselves. The later tests put that index
 * through single writes, raw SQL, rollbacks, batches, queued transactions and the spreading of its
 * order keys. While products are queued, the index may lag behind the table, so full equality is
 * asked again once the last batch has ended.
 */
#include "tests/caisse/banc_caisse.h"
#include "tests/support/ligne_egale.h"
#include "caisse/caisse_exception.h"
#include "data/instantane_annulation.h"
#include "data/produits/etalement_ordre.h"
#include "data/produits/recherche_produits.h"
#include "tests/support/matchers.h"
#include "data/requete_surveillee.h"
#include "data/restauration_annulation.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gmock/gmock.h>

namespace {

// No test here calls pretAVendre, so these reads run with no store, no right and no till session
// in the database. The rows may therefore name a session or a product that does not exist.
class Recherche : public testing::Test, public BancCaisse
{
public:
    void article(const char *uuid, const char *libelle, std::optional<QString> codebarre, const char *statut = "ac")
    {
        // The status "ac" makes a product active and "de" inactive. The default suits the products
        // a search should return, so a test passes "de" where it wants one left out.
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                     {.codebarre = std::move(codebarre),
                                                      .statut = QString::fromUtf8(statut)}));
    }

    // A valid sale of 5000 on session s-1.
    void vente(const QString &uuid, const QDateTime &venduLe, qint64 remiseMineur = 0)
    {
        // The number and the operation are derived from the uuid, so that they differ from sale to
        // sale: "v-1" gives "N-v-1" and "op-v-1". The total stays 5000 whatever the discount, as
        // the tests read these amounts back and never add them up.
        base.inserer(base.ventesLocales(), VenteLocale({.uuid = uuid,
                                                        .numero = QStringLiteral("N-") + uuid,
                                                        .sessionUuid = QStringLiteral("s-1"),
                                                        .magasinCode = QStringLiteral("MAG-1"),
                                                        .deviseCode = QStringLiteral("XOF"),
                                                        .deviseEncaisseeCode = QStringLiteral("XOF"),
                                                        .tauxDevise = 1.0,
                                                        .totalMineur = 5000,
                                                        .montantHtMineur = 5000,
                                                        .montantTvaMineur = 0,
                                                        .monnaieRendueMineur = 0,
                                                        .remiseMineur = remiseMineur,
                                                        .statut = QStringLiteral("valide"),
                                                        .venduLe = venduLe,
                                                        .opUuid = QStringLiteral("op-") + uuid}));
    }

    void ligneVendue(const QString &uuid, const QString &venteUuid)
    {
        // One unit, 1000 thousandths, at 5000 makes the line's total of 5000, the same as its
        // sale's. Lines differ by uuid and sale alone, which is enough to check filtering and
        // order.
        base.inserer(base.venteLignesLocales(), VenteLigneLocale({.uuid = uuid,
                                                                  .venteUuid = venteUuid,
                                                                  .produitUuid = QStringLiteral("p-1"),
                                                                  .libelle = QStringLiteral("P-1"),
                                                                  .quantiteMilli = 1000,
                                                                  .prixUnitaireMineur = 5000,
                                                                  .remiseMineur = 0,
                                                                  .tvaBp = 0,
                                                                  .totalMineur = 5000,
                                                                  .offerte = false}));
    }

    void paiement(const QString &uuid, const QString &venteUuid, const QString &moyen)
    {
        // Half of a sale's 5000, so the two payments of "v-1" in the receipt test cover it
        // exactly.
        base.inserer(base.ventePaiementsLocaux(),
                     VentePaiementLocal({.uuid = uuid, .venteUuid = venteUuid, .moyenCode = moyen, .montantMineur = 2500}));
    }

    void reduction(const QString &uuid, const QString &venteUuid, const QString &promotionUuid, qint64 montant)
    {
        // Neither uuid has to exist: the reductions test stores one for a sale that is absent and
        // one for a promotion that is absent.
        base.inserer(base.venteReductionsLocales(), VenteReductionLocale({.uuid = uuid,
                                                                          .venteUuid = venteUuid,
                                                                          .promotionUuid = promotionUuid,
                                                                          .montantMineur = montant}));
    }

    static QStringList uuids(const std::vector<ProduitLocal> &produits)
    {
        // The order is kept, so comparing two of these lists checks the ranking as well as the
        // products found.
        QStringList liste;
        for (const ProduitLocal &p : produits)
            liste << p.uuid();
        return liste;
    }
};

TEST_F(Recherche, leTexteTrouveLibelleOuCodeBarresDesProduitsActifsSeulement)
{
    article("pain", "Pain complet", QStringLiteral("612001"));
    article("baguette", "Baguette", QStringLiteral("BPAIN7"));
    // This label holds "pain" too, so the first cases would return a third product if the status
    // were ignored, before the two cases meant for inactive products are even reached.
    article("mie", "Pain de mie", QStringLiteral("611002"), "de");
    article("eclair", "Éclair", std::nullopt);
    article("cent", "Lot 100% coton", QStringLiteral("LOT1"));
    // Typed "100%" becomes the pattern "%100%%", where the typed sign matches any run of
    // characters, even none. "Riz 1000 g" therefore matches as well as "Lot 100% coton". A literal
    // reading would find the second alone.
    article("riz", "Riz 1000 g", QStringLiteral("RIZ"));
    struct Cas
    {
        const char *nom;
        QString texte;
        QStringList attendus;
    };
    // Results come in label order, not by which column matched: for "pain", "Baguette" matches by
    // its barcode BPAIN7 and still comes before "Pain complet". LIKE folds the case of ASCII
    // letters alone, so "ÉCLAIR" finds "Éclair" while "écl" does not.
    const Cas cas[] = {
        {"minuscules : le libellé et le code-barres, par libellé", QStringLiteral("pain"), {"baguette", "pain"}},
        {"majuscules : même résultat", QStringLiteral("PAIN"), {"baguette", "pain"}},
        {"espaces autour : retirés", QStringLiteral("  pAiN \t"), {"baguette", "pain"}},
        {"le code-barres en partie", QStringLiteral("2001"), {"pain"}},
        {"un produit inactif n'est jamais rendu", QStringLiteral("de mie"), {}},
        {"ni par son code-barres", QStringLiteral("611002"), {}},
        {"« % » tapé est un joker", QStringLiteral("p%t"), {"pain"}},
        {"« _ » tapé est un joker", QStringLiteral("B_guette"), {"baguette"}},
        {"« % » tapé n'est pas un caractère : « 100% » trouve aussi « 1000 »", QStringLiteral("100%"),
         {"cent", "riz"}},
        {"lettre accentuée de même casse : trouvée", QStringLiteral("Écl"), {"eclair"}},
        {"majuscule accentuée contre minuscule : pas trouvée", QStringLiteral("écl"), {}},
        {"seules les lettres ASCII changent de casse", QStringLiteral("ÉCLAIR"), {"eclair"}},
        {"une apostrophe et du SQL ne changent pas la requête", QStringLiteral("'; DELETE FROM produits_locaux; --"),
         {}},
        {"une guillemet seule", QStringLiteral("\""), {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(uuids(service.rechercher(c.texte)), c.attendus);
    }
    // The six products are still there, so the typed DELETE was handled as text to look for and
    // not run.
    EXPECT_EQ(base.selectionner(base.produitsLocaux()).size(), 6u);
}

TEST_F(Recherche, unTexteVideRendLesPremiersProduitsActifsParLibelleDansLaLimite)
{
    // Stored out of label order, with an inactive one first by label.
    for (int i = 60; i >= 1; --i) {
        // Two digits make text order follow number order: 7 gives "p07", before "p10". Without the
        // zero, "p10" would come before "p7" and the expected lists would be wrong. The bytes are
        // held in a variable because the next line passes pointers into them.
        const QByteArray uuid = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
        article(uuid.constData(), uuid.constData(), std::nullopt);
    }
    // "p00" comes before "p01", so if inactive products counted it would take the first place and
    // push the last expected one out of the limit.
    article("inactif", "p00", std::nullopt, "de");
    QStringList cinquante;
    for (int i = 1; i <= 50; ++i)
        cinquante << QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
    struct Cas
    {
        const char *nom;
        QString texte;
        int limite;
        QStringList attendus;
    };
    // All sixty active products contain "p", so the last case checks that the limit also cuts a
    // search with a text, and not just the list shown for an empty one.
    const Cas cas[] = {
        {"texte vide : les 50 premiers", QString(), 50, cinquante},
        {"texte blanc : les 50 premiers", QStringLiteral("   "), 50, cinquante},
        {"limite 20", QString(), 20, cinquante.mid(0, 20)},
        {"limite 20 avec un texte", QStringLiteral("p"), 20, cinquante.mid(0, 20)},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(uuids(service.rechercher(c.texte, c.limite)), c.attendus);
    }
    EXPECT_EQ(uuids(service.rechercher(QString())), cinquante) << "la limite par défaut est 50";
}

TEST_F(Recherche, leCodeBarresCorrespondExactementAUnProduitActif)
{
    article("pain", "Pain complet", QStringLiteral("611001"));
    article("lettres", "Lettres", QStringLiteral("AbC-9"));
    article("inactif", "Inactif", QStringLiteral("999"), "de");
    // "Double deux" comes before "Double un" by label, yet "double-1" is expected. A lookup that
    // followed label order, as the text search does, would return the wrong one of the two.
    article("double-1", "Double un", QStringLiteral("777"));
    article("double-2", "Double deux", QStringLiteral("777"));
    struct Cas
    {
        const char *nom;
        QString code;
        std::optional<QString> attendu;
    };
    const Cas cas[] = {
        {"le code tel quel", QStringLiteral("611001"), QStringLiteral("pain")},
        {"entouré d'espaces", QStringLiteral("  611001\n"), QStringLiteral("pain")},
        {"même casse", QStringLiteral("AbC-9"), QStringLiteral("lettres")},
        {"une lettre d'une autre casse", QStringLiteral("abc-9"), std::nullopt},
        {"un début de code seulement", QStringLiteral("6110"), std::nullopt},
        {"« % » n'est pas un joker ici", QStringLiteral("611%"), std::nullopt},
        {"produit inactif", QStringLiteral("999"), std::nullopt},
        {"deux produits actifs : le premier enregistré", QStringLiteral("777"), QStringLiteral("double-1")},
        {"code inconnu", QStringLiteral("123"), std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto trouve = service.parCodeBarres(c.code);
        // Turns the product found into an optional uuid, so that a case expecting nothing compares
        // with nullopt and no absent product is dereferenced.
        EXPECT_EQ(trouve ? std::optional(trouve->uuid()) : std::nullopt, c.attendu);
    }
}

TEST_F(Recherche, leTicketRendLaVenteSesLignesEtSesPaiementsDansLOrdreEnregistre)
{
    vente(QStringLiteral("v-1"), app.maintenant);
    // The second sale's line and payment are stored between those of the first. A receipt that
    // forgot to filter by sale would show them in the middle of its lists.
    vente(QStringLiteral("v-2"), app.maintenant);
    // Keys out of order: the rows come back as stored, not sorted.
    ligneVendue(QStringLiteral("l-b"), QStringLiteral("v-1"));
    ligneVendue(QStringLiteral("l-x"), QStringLiteral("v-2"));
    ligneVendue(QStringLiteral("l-a"), QStringLiteral("v-1"));
    paiement(QStringLiteral("pay-z"), QStringLiteral("v-1"), QStringLiteral("especes"));
    paiement(QStringLiteral("pay-y"), QStringLiteral("v-2"), QStringLiteral("especes"));
    paiement(QStringLiteral("pay-a"), QStringLiteral("v-1"), QStringLiteral("carte"));

    const TicketVente ticket = service.ticket(QStringLiteral("v-1"));

    // The whole row is compared, not just the uuid. Index 0 is "v-1" because it was the first sale
    // stored.
    EXPECT_TRUE(memeLigne(ticket.vente, base.selectionner(base.ventesLocales()).at(0)));
    QStringList lignes;
    for (const VenteLigneLocale &ligne : ticket.lignes)
        lignes << ligne.uuid();
    EXPECT_EQ(lignes, QStringList({"l-b", "l-a"}));
    QStringList paiements;
    for (const VentePaiementLocal &p : ticket.paiements)
        paiements << p.uuid() + QLatin1Char(':') + p.moyenCode();
    EXPECT_EQ(paiements, QStringList({"pay-z:especes", "pay-a:carte"}));
    // An unknown sale is an error with its own code, not an empty receipt.
    EXPECT_THAT([&] { service.ticket(QStringLiteral("v-9")); }, LeveCode("vente_inconnue"));
}

TEST_F(Recherche, lesReductionsDUneVenteViennentDansLOrdreLaRemiseGlobaleEnDernier)
{
    promotion(QStringLiteral("promo-1"), QStringLiteral("Deux pour un"), QStringLiteral("achat_x_offert_y"));
    promotion(QStringLiteral("promo-2"), QStringLiteral("Mille de moins"), QStringLiteral("montant_atteint_reduction"));
    vente(QStringLiteral("v-1"), app.maintenant, 500);
    vente(QStringLiteral("v-2"), app.maintenant, 0);
    vente(QStringLiteral("v-3"), app.maintenant, 250);
    // The reductions of "v-1" are written as r-z, r-a, r-b, with one of another sale in between.
    // The expected 1000, 300, 200 is the order of writing: sorting by uuid would give 300, 200,
    // 1000.
    reduction(QStringLiteral("r-z"), QStringLiteral("v-1"), QStringLiteral("promo-2"), 1000);
    reduction(QStringLiteral("r-y"), QStringLiteral("v-2"), QStringLiteral("promo-1"), 50);
    reduction(QStringLiteral("r-a"), QStringLiteral("v-1"), QStringLiteral("promo-1"), 300);
    // With no promotion row to give a title, the reduction keeps its amount and is shown under the
    // plain name "Promotion".
    reduction(QStringLiteral("r-b"), QStringLiteral("v-1"), QStringLiteral("promo-supprimee"), 200);
    reduction(QStringLiteral("r-c"), QStringLiteral("v-absente"), QStringLiteral("promo-1"), 70);
    struct Cas
    {
        const char *nom;
        QString vente;
        std::vector<ReductionVente> attendues;
    };
    // The global discount comes from the sale's own row and is added last, as "Remise", when it is
    // not zero: "v-1" ends with 500 and "v-2", at 0, has no such entry. A sale that is absent has
    // no discount to add, but its stored reductions are still listed.
    const Cas cas[] = {
        {"deux promotions, une supprimée, puis la remise de 500",
         QStringLiteral("v-1"),
         {{1000, QStringLiteral("Mille de moins")},
          {300, QStringLiteral("Deux pour un")},
          {200, QStringLiteral("Promotion")},
          {500, QStringLiteral("Remise")}}},
        {"une promotion sans remise globale", QStringLiteral("v-2"), {{50, QStringLiteral("Deux pour un")}}},
        {"la remise globale seule", QStringLiteral("v-3"), {{250, QStringLiteral("Remise")}}},
        {"vente absente : ses réductions seules", QStringLiteral("v-absente"), {{70, QStringLiteral("Deux pour un")}}},
        {"ni réduction ni vente", QStringLiteral("v-9"), {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(service.reductionsDeVente(c.vente), c.attendues);
    }
}

TEST_F(Recherche, lesDernieresVentesSontLesSoixantePlusRecentesEtSuiventLaTable)
{
    // Stored out of time order; the oldest is v-0.
    for (const int i : {30, 0, 60, 12, 45}) {
        // The number in the uuid is the sale's age in reverse: "v-45" is sold 45 minutes after the
        // clock's time, so a higher number is more recent.
        vente(QStringLiteral("v-%1").arg(i), app.maintenant.addSecs(i * 60));
    }
    for (int i = 1; i < 60; ++i) {
        // Skips the three numbers of this range already stored above. The 56 others and the first
        // five make 61 sales, one more than the list holds.
        if (i != 12 && i != 30 && i != 45)
            vente(QStringLiteral("v-%1").arg(i), app.maintenant.addSecs(i * 60));
    }
    ASSERT_EQ(base.selectionner(base.ventesLocales()).size(), 61u);
    std::vector<std::vector<VenteLocale>> listes;
    const auto observation = service.observerDernieresVentes([&](const auto &ventes) { listes.push_back(ventes); });

    // The first list arrives on subscribing, before any write. The count also tells it apart from
    // the one the update brings later.
    ASSERT_EQ(listes.size(), 1u);
    QStringList attendues;
    // Stops at 1: with 61 sales stored, the oldest, "v-0", is the one that falls out of the sixty.
    for (int i = 60; i >= 1; --i)
        attendues << QStringLiteral("v-%1").arg(i);
    QStringList lues;
    for (const VenteLocale &vente : listes.back())
        lues << vente.uuid();
    EXPECT_EQ(lues, attendues);

    // A cancelled sale must stay in the list, at its place, with its new status. The list is
    // counted right after this call, so the observer has to be told by the time the update
    // returns.
    base.mettreAJour(base.ventesLocales(), VentesLocalesCompanion{.statut = QStringLiteral("annulee")},
                     base.ventesLocales().uuid().egal(QStringLiteral("v-60")));
    ASSERT_EQ(listes.size(), 2u);
    EXPECT_EQ(listes.back().front().uuid(), QStringLiteral("v-60"));
    EXPECT_EQ(listes.back().front().statut(), QStringLiteral("annulee"));
    EXPECT_EQ(listes.back().size(), 60u);
}

TEST_F(Recherche, deuxVentesDeLaMemeSecondeViennentLaDerniereEcriteDAbord)
{
    // "v-c" is written last but sold a second earlier, and it must come last. The time decides
    // first, and the order of writing, newest first, settles a tie between "v-a" and "v-b".
    vente(QStringLiteral("v-a"), app.maintenant);
    vente(QStringLiteral("v-b"), app.maintenant);
    vente(QStringLiteral("v-c"), app.maintenant.addSecs(-1));
    QStringList lues;
    const auto observation = service.observerDernieresVentes([&](const auto &ventes) {
        // The callback receives the full list, not a change to it, so what an earlier call left
        // has to go first.
        lues.clear();
        for (const VenteLocale &vente : ventes)
            lues << vente.uuid();
    });
    EXPECT_EQ(lues, QStringList({"v-b", "v-a", "v-c"}));
}

TEST_F(Recherche, lesContextesActifsParLibelle)
{
    const auto contexte = [&](const char *uuid, const char *libelle, bool actif) {
        base.inserer(base.contextesVenteLocaux(),
                     ContextesVenteLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                           {.actif = actif}));
    };
    // Stored against label order, with an inactive context whose label would come first. Both the
    // sort and the filter have to work for the expected two to come out.
    contexte("ctx-t", "Terrasse", true);
    contexte("ctx-a", "Ancien", false);
    contexte("ctx-e", "Emporter", true);
    QStringList lus;
    for (const ContexteVenteLocal &c : service.contextesActifs())
        lus << c.uuid();
    EXPECT_EQ(lus, QStringList({"ctx-e", "ctx-t"}));
}

} // namespace

namespace {

// The rule the search keeps: each word, a "%" and "_" left as wildcards,
// within the label or the barcode of an active product, read by LIKE over the
// whole table, in label order then the search index's row order.
QStringList regleLike(AppDatabase &base, const QString &texte, int limite)
{
    // With an empty text no word adds a condition, so this alone, with the order and the limit
    // below, gives the first active products by label.
    QString sql = QStringLiteral("SELECT uuid FROM produits_locaux WHERE statut = 'ac'");
    ArgumentsSql arguments;
    // The Unicode option lets "\s" match a no-break space too, which one of the cases puts between
    // two words. Without it, "parf" and what follows could be taken as a single word that no
    // product holds.
    for (const QString &mot : texte.split(QRegularExpression(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption), Qt::SkipEmptyParts)) {
        sql += QStringLiteral(" AND (libelle LIKE ? OR codebarre LIKE ?)");
        // The word goes in unescaped, so a typed "%" or "_" keeps its LIKE meaning. The same
        // pattern is bound twice, for the label and for the barcode: "riz" gives "%riz%" for both.
        const QString motif = QLatin1Char('%') + mot + QLatin1Char('%');
        arguments.push_back(motif);
        arguments.push_back(motif);
    }
    // SQLite sorts NULL before any text, so of two products with the same label the one without a
    // barcode comes first. The rowid settles what is still equal, which makes the order complete
    // and the comparison exact. The limit is the last placeholder, so its argument must be added
    // after those of the words.
    sql += QStringLiteral(" ORDER BY libelle, codebarre, rowid LIMIT ?");
    arguments.push_back(qint64(limite));
    QStringList uuids;
    for (const auto &ligne : base.requeteSql(sql, arguments))
        uuids << std::get<QString>(ligne.valeurs().at(0));
    return uuids;
}

// What the search index holds, against what it should: each active
// product's rowid, label and barcode, in label order.
QStringList indexe(AppDatabase &base, const char *sql)
{
    // One string per row, its fields joined by a bar, so that two queries are compared row by row
    // and in order, and a failed check prints the rows that differ.
    QStringList lignes;
    for (const auto &ligne : base.requeteSql(QString::fromUtf8(sql))) {
        QStringList champs;
        for (const auto &valeur : ligne.valeurs())
            champs << texteDiagnostic(valeur);
        lignes << champs.join(QLatin1Char('|'));
    }
    return lignes;
}

void verifierIndex(AppDatabase &base)
{
    // The rowid of an index row is the product's order key, so reading by rowid must give the same
    // sequence as sorting the products. A missing, stale or misplaced product shows here. An index
    // row whose key has left produits_ordre drops out of the join unseen, which is why the later
    // tests count the rows as well.
    EXPECT_EQ(indexe(base, "SELECT o.produit, t.libelle, t.codebarre FROM produits_trigrammes t "
                           "JOIN produits_ordre o ON o.cle = t.rowid ORDER BY t.rowid"),
              indexe(base, "SELECT rowid, libelle, codebarre FROM produits_locaux WHERE statut = 'ac' "
                           "ORDER BY libelle, codebarre, rowid"));
    // The same check for the index of short pieces, on the product's rowid alone: it must hold the
    // same products at the same keys.
    EXPECT_EQ(indexe(base, "SELECT o.produit FROM produits_bigrammes b JOIN produits_ordre o ON o.cle = b.rowid "
                           "ORDER BY b.rowid"),
              indexe(base, "SELECT rowid FROM produits_locaux WHERE statut = 'ac' ORDER BY libelle, codebarre, rowid"));
}

} // namespace

TEST_F(Recherche, lesMotsSeTrouventDansTousLesOrdresCommeLaRegleLikeMotParMot)
{
    // Enough products holding "riz" that the search walks the labels, few
    // enough of the others that it reads them through the index.
    base.transaction([&] {
        for (int i = 0; i < 2'100; ++i) {
            const QString uuid = QStringLiteral("r%1").arg(i, 4, 10, QLatin1Char('0'));
            // The 37 labels are shared by some 57 products each, so the barcode has to settle
            // their order. The multiplier scatters the barcodes away from the order of writing
            // while keeping them distinct: 1 gives "6107919", 2 gives "6115838" and 13 gives
            // "6102947". One product in eleven is inactive.
            base.inserer(base.produitsLocaux(),
                         ProduitsLocauxCompanion::insert(
                             uuid, QStringLiteral("Riz %1 kg").arg(i % 37),
                             {.codebarre = QStringLiteral("61%1").arg(i * 7919 % 100'000, 5, 10, QLatin1Char('0')),
                              .statut = i % 11 == 0 ? QStringLiteral("de") : QStringLiteral("ac")}));
        }
    });
    article("parfume", "Riz parfumé 5 kg", QStringLiteral("6130044"));
    // Same label as "parfume" but no barcode, so it must come just before it although it is
    // written after.
    article("parfume-bis", "Riz parfumé 5 kg", std::nullopt);
    // "riz" is in the barcode alone and "parf" in the label alone. The product is found for "riz
    // parf" when each word may match either column, and missed if one column had to hold them
    // both.
    article("jasmin", "Parfum jasmin", QStringLiteral("RIZ-JAS"));
    article("parfume-inactif", "Riz parfumé 1 kg", QStringLiteral("6130045"), "de");
    article("eclair", "Éclair café", QStringLiteral("ECL1"));
    article("pourcent", "Lot 100% coton", QStringLiteral("LOT_1"));
    article("guillemet", "Écran 24\" large", std::nullopt);

    struct Cas
    {
        const char *nom;
        QString texte;
        int limite;
        // Empty: the rule's answer alone, not empty unless a small accented
        // letter meets a capital or aucun says so.
        QStringList attendus;
        bool aucun = false;
    };
    const Cas cas[] = {
        {"deux mots dans l'ordre", QStringLiteral("riz parf"), 50, {"jasmin", "parfume-bis", "parfume"}},
        {"deux mots dans l'autre ordre", QStringLiteral("parf riz"), 50, {"jasmin", "parfume-bis", "parfume"}},
        {"majuscules ASCII", QStringLiteral("RIZ PARF"), 50, {"jasmin", "parfume-bis", "parfume"}},
        {"un mot du libellé, l'autre du code-barres", QStringLiteral("jasmin riz"), 50, {"jasmin"}},
        {"un code-barres en partie", QStringLiteral("30044"), 50, {"parfume"}},
        {"un produit inactif n'est pas rendu", QStringLiteral("6130045"), 50, {}, true},
        {"des mots courts seulement", QStringLiteral("5 kg"), 50, {}},
        {"un mot fréquent : les libellés dans l'ordre", QStringLiteral("riz"), 50, {}},
        {"un mot fréquent et la limite", QStringLiteral("kg riz"), 20, {}},
        {"« % » tapé est un joker", QStringLiteral("riz%5"), 50, {}},
        {"« % » seul", QStringLiteral("%"), 50, {}},
        {"« _ » tapé est un joker", QStringLiteral("par_um"), 50, {}},
        {"« _ » du code-barres", QStringLiteral("LOT_1"), 50, {"pourcent"}},
        {"« 100% » trouve « 100 »", QStringLiteral("100% coton"), 50, {"pourcent"}},
        {"lettre accentuée de même casse", QStringLiteral("écl café"), 50, {}},
        {"majuscule accentuée", QStringLiteral("ÉCLAIR CAFÉ"), 50, {}},
        {"majuscule accentuée de même casse", QStringLiteral("Écl café"), 50, {"eclair"}},
        {"une guillemet dans un mot", QStringLiteral("24\" écran"), 50, {}},
        {"une guillemet dans un mot, même casse", QStringLiteral("24\" Écran"), 50, {"guillemet"}},
        {"texte vide", QString(), 50, {}},
        {"espaces de toute sorte entre les mots", QStringLiteral(" parf\u00a0\t riz "), 50, {}},
        // Too short for trigrams: the index of one- and two-letter pieces.
        {"une lettre rare", QStringLiteral("j"), 50, {"jasmin"}},
        {"une lettre fréquente", QStringLiteral("z"), 50, {}},
        {"une lettre et la limite", QStringLiteral("K"), 20, {}},
        {"une lettre qu'aucun produit n'a", QStringLiteral("y"), 50, {}, true},
        {"deux lettres du libellé ou du code-barres", QStringLiteral("as"), 50, {"jasmin"}},
        {"deux lettres en majuscules", QStringLiteral("CL"), 50, {"eclair"}},
        {"deux chiffres d'un code-barres", QStringLiteral("44"), 50, {}},
        {"deux mots courts", QStringLiteral("kg 5"), 50, {}},
        {"deux lettres autour d'un joker", QStringLiteral("a_r"), 50, {}},
        {"une lettre accentuée", QStringLiteral("é"), 50, {}},
        {"une majuscule accentuée", QStringLiteral("É"), 50, {}},
        {"une lettre et une ponctuation", QStringLiteral("z-"), 50, {"jasmin"}},
        {"une ponctuation seule", QStringLiteral("-"), 50, {"jasmin"}},
        {"une guillemet seule", QStringLiteral("\""), 50, {"guillemet"}},
        {"un chiffre et une guillemet", QStringLiteral("4\""), 50, {"guillemet"}},
        {"un mot court et un long", QStringLiteral("5 parf"), 50, {"parfume-bis", "parfume"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QStringList trouves = uuids(service.rechercher(c.texte, c.limite));
        // The rule is computed afresh for each case, on the same text and limit, so order and cut
        // are compared too.
        EXPECT_EQ(trouves, regleLike(base, c.texte, c.limite));
        if (!c.attendus.isEmpty()) {
            // Lists written by hand, so that a mistake shared by the search and the reference
            // query does not pass unnoticed.
            EXPECT_EQ(trouves, c.attendus);
        } else if (!c.texte.contains(QStringLiteral("é")) && !c.texte.contains(QStringLiteral("É"))) {
            // Keeps a case from passing because both sides found nothing. Texts with an accented
            // letter are left out, as a difference of case there can rightly give an empty answer.
            EXPECT_EQ(trouves.isEmpty(), c.aucun);
        }
    }
    verifierIndex(base);
}

// The plans of the searches as typed from the first key: each walks one of
// the two indexes in its order, reaches the rest by key, and sorts nothing.
TEST_F(Recherche, chaqueFrappeDesLaPremiereLettreLitUnIndexDansSonOrdre)
{
    article("a", "Riz parfumé", QStringLiteral("6130"));
    article("b", "Riz basmati", QStringLiteral("6131"));
    QStringList instructions;
    // Keeps the text of the statements that question a full-text index. The EXPLAIN run below
    // contains the same MATCH, so it has to be left out or it would be recorded as a search.
    base.connexion().definirTrace([&](const QString &sql) {
        if (sql.contains(QStringLiteral(" MATCH ")) && !sql.startsWith(QStringLiteral("EXPLAIN")))
            instructions << sql;
    });
    // The longest word decides the index: three letters are enough for trigrams, so "riz p" uses
    // them in spite of its short word, while "61 ba" has two words of two characters and stays on
    // the short pieces.
    const struct
    {
        const char *texte;
        const char *index;
    } frappes[] = {{"r", "produits_bigrammes"},  {"ri", "produits_bigrammes"}, {"riz", "produits_trigrammes"},
                   {"riz p", "produits_trigrammes"}, {"6", "produits_bigrammes"},  {"61 ba", "produits_bigrammes"}};
    for (const auto &frappe : frappes) {
        SCOPED_TRACE(frappe.texte);
        instructions.clear();
        EXPECT_FALSE(service.rechercher(QString::fromUtf8(frappe.texte)).empty());
        // A single index query per search. The check is fatal because the lines below take the
        // first statement, which must exist.
        ASSERT_EQ(instructions.size(), 1);
        QStringList plan;
        // The plan does not hang on the values: nulls stand for them.
        for (const auto &ligne : base.requeteSql(QStringLiteral("EXPLAIN QUERY PLAN ") + instructions.front(),
                                                 ArgumentsSql(size_t(instructions.front().count(QLatin1Char('?'))))))
            plan << std::get<QString>(ligne.valeurs().at(3));
        SCOPED_TRACE(plan.join(QLatin1Char('\n')).toStdString());
        // One virtual table in the plan means that the other words are checked on rows already
        // reached, not through a second walk of an index.
        EXPECT_EQ(plan.filter(QStringLiteral("VIRTUAL TABLE INDEX")).size(), 1);
        EXPECT_EQ(plan.filter(QStringLiteral("VIRTUAL TABLE INDEX")).join(QString()).contains(QString::fromUtf8(frappe.index)),
                  true);
        for (const QString &etape : plan) {
            // SQLite writes SEARCH for a table reached by key and SCAN for one read through. A
            // scan is accepted for the full-text table alone, so reading the whole product table
            // fails here.
            EXPECT_TRUE(etape.startsWith(QStringLiteral("SEARCH")) || etape.contains(QStringLiteral("VIRTUAL TABLE")))
                << etape.toStdString();
            // This wording in a plan means that SQLite sorts the rows itself, so it would have to
            // read every match before giving the first one.
            EXPECT_FALSE(etape.contains(QStringLiteral("TEMP B-TREE"))) << etape.toStdString();
        }
    }
    // The trace callback refers to a local list, while the database belongs to the fixture and
    // outlives this function. Left in place, a later statement would write to a list already
    // destroyed.
    base.connexion().definirTrace({});
}

TEST_F(Recherche, lIndexSuitChaqueEcritureDesProduitsEtLAnnulation)
{
    article("a", "Riz parfumé", QStringLiteral("6130"));
    article("b", "Huile", std::nullopt, "de");
    const auto &produits = base.produitsLocaux();
    const auto cherche = [&](const char *texte) { return uuids(service.rechercher(QString::fromUtf8(texte))); };
    // Copied before any change: this is the state the undo below has to bring back.
    const auto avant = produits.trouver(QStringLiteral("a")).value();

    EXPECT_EQ(cherche("parf riz"), QStringList({"a"}));
    verifierIndex(base);

    // Checked both ways: the new word must find the product and the old one must stop finding it,
    // which shows that the former text has left the index.
    base.mettreAJour(produits, ProduitsLocauxCompanion{.libelle = QStringLiteral("Riz basmati")},
                     produits.uuid().egal(QStringLiteral("a")));
    EXPECT_EQ(cherche("parf riz"), QStringList());
    EXPECT_EQ(cherche("basmati"), QStringList({"a"}));
    verifierIndex(base);

    // A change of status alone moves a product in or out of the index, although its row stays in
    // the table: "b" enters here and "a" leaves just after.
    base.mettreAJour(produits, ProduitsLocauxCompanion{.statut = QStringLiteral("ac")},
                     produits.uuid().egal(QStringLiteral("b")));
    EXPECT_EQ(cherche("huile"), QStringList({"b"}));
    base.mettreAJour(produits, ProduitsLocauxCompanion{.statut = QStringLiteral("de")},
                     produits.uuid().egal(QStringLiteral("a")));
    EXPECT_EQ(cherche("basmati"), QStringList());
    verifierIndex(base);

    // The undo of a refused change puts the row back as it was.
    RestaurationAnnulation(base).restaurer(QString::fromStdString(
        nlohmann::ordered_json{{"multi", nlohmann::ordered_json::array({InstantaneAnnulation::entree(
                                             produits, QStringLiteral("a"), std::optional<ProduitLocal>(avant))})}}
            .dump()));
    // The undo crossed two changes, the label and the status, so the product has to be active
    // again and found by its first label.
    EXPECT_EQ(cherche("parf riz"), QStringList({"a"}));
    verifierIndex(base);

    // A failed transaction leaves the index as the products.
    EXPECT_THROW(base.transaction([&] {
        // The deletion is real inside the transaction, then the exception rolls it back. The index
        // must return with the row, so its changes have to belong to the same transaction.
        base.supprimer(produits, produits.uuid().egal(QStringLiteral("a")));
        throw std::runtime_error("échec");
    }),
                 std::runtime_error);
    EXPECT_EQ(cherche("parf riz"), QStringList({"a"}));
    base.supprimerTout(produits);
    EXPECT_EQ(cherche("parf riz"), QStringList());
    // The empty text takes no word to the index, so the list of first products is checked apart
    // from the search.
    EXPECT_EQ(cherche(""), QStringList());
    verifierIndex(base);
}

namespace {

// Products written in the order that wears the order keys out fastest: each
// one just before the last, between the same two neighbours, then labels and
// barcodes that move products across the catalogue, statuses, deletes. After
// each, the first products in label order are those of the LIKE rule.
TEST_F(Recherche, lOrdreDeLIndexSuitLesLibellesQuandLaPlaceManqueEtQuandIlsChangent)
{
    const auto &produits = base.produitsLocaux();
    const auto verifier = [&](const char *etape) {
        // The texts cover both indexes: words of three characters or more, pieces of one or two,
        // and a mix. At first 212 products contain "riz", so the limit of 200 cuts the list and a
        // wrong order changes which ones are returned.
        SCOPED_TRACE(etape);
        for (const char *texte : {"riz", "riz 0", "613", "sac", "s", "0", "c9", "ac"})
            EXPECT_EQ(uuids(service.rechercher(QString::fromUtf8(texte), 200)),
                      regleLike(base, QString::fromUtf8(texte), 200))
                << texte;
        verifierIndex(base);
    };
    base.transaction([&] {
        // These two labels enclose the numbered ones that follow. Written from 150 down to 1, each
        // lands right after "Riz 0000". A 64-bit range can be halved 63 times at most, so 150
        // insertions are sure to run out of room and force keys to move.
        article("bas", "Riz 0000", std::nullopt);
        article("haut", "Riz 9999", std::nullopt);
        // Each new key halves the room left between "bas" and the last one.
        for (int i = 150; i > 0; --i)
            article(QStringLiteral("d%1").arg(i).toUtf8().constData(),
                    QStringLiteral("Riz %1").arg(i, 4, 10, QLatin1Char('0')).toUtf8().constData(),
                    QStringLiteral("613%1").arg(i));
        // The same label, barcodes in turn missing, empty and shared.
        for (int i = 0; i < 60; ++i)
            article(QStringLiteral("m%1").arg(i).toUtf8().constData(), "Riz 0075",
                    i % 3 == 0 ? std::nullopt : std::optional<QString>(i % 3 == 1 ? QString() : QStringLiteral("613")));
    });
    verifier("insertions");

    base.transaction([&] {
        // Touches d3, d13 and so on up to d143: fifteen products go from the middle of the order
        // to after "Riz 9999", still holding "riz". It is raw SQL on the table, so the index has
        // to follow writes that do not come through the typed calls.
        base.executerSql(QStringLiteral("UPDATE produits_locaux SET libelle = 'Sac riz ' || uuid WHERE uuid LIKE 'd%3'"));
        // The label stays the same and the barcode goes, so a product such as "m2" moves among its
        // equals: from the group at "613" to the one without a barcode.
        base.executerSql(QStringLiteral("UPDATE produits_locaux SET codebarre = NULL WHERE uuid LIKE 'm%2'"));
    });
    verifier("libellés et codes changés");

    // Ends in 5 for both series, while the next update brings back the "d" ones alone. The "m"
    // ones are still inactive when they are deleted, so a deletion must also cope with a product
    // the index no longer holds.
    base.executerSql(QStringLiteral("UPDATE produits_locaux SET statut = 'de' WHERE uuid LIKE '%5'"));
    verifier("désactivés");
    base.executerSql(QStringLiteral("UPDATE produits_locaux SET statut = 'ac' WHERE uuid LIKE 'd%5'"));
    verifier("réactivés");

    base.supprimer(produits, {QStringLiteral("uuid LIKE 'm%' OR uuid = 'bas'"), {}});
    verifier("supprimés");
    // Comes back with the lowest label, so it needs a key below those of the products that stayed.
    article("bas", "Riz 0000", std::nullopt);
    verifier("remis");
}

// A pulled page writes its products in one batch, whose keys reach the index
// at its end: what the batch placed, moved, renamed or removed itself comes
// out as if each write had gone in alone, and a batch that fails leaves
// nothing behind it.
TEST_F(Recherche, unLotDEcrituresLaisseLIndexCommeSesEcrituresUneAUne)
{
    const auto verifier = [&](const char *etape) {
        SCOPED_TRACE(etape);
        for (const char *texte : {"riz", "riz 0", "613", "sac", "s", "0", "c9", "ac"})
            EXPECT_EQ(uuids(service.rechercher(QString::fromUtf8(texte), 200)),
                      regleLike(base, QString::fromUtf8(texte), 200))
                << texte;
        verifierIndex(base);
        // No row left behind at a key that moved or went.
        EXPECT_EQ(indexe(base, "SELECT count(*) FROM produits_trigrammes"),
                  indexe(base, "SELECT count(*) FROM produits_ordre"));
        EXPECT_EQ(indexe(base, "SELECT count(*) FROM produits_bigrammes"),
                  indexe(base, "SELECT count(*) FROM produits_ordre"));
        // No key may still be waiting once a batch has ended, whether it succeeded or failed.
        EXPECT_EQ(indexe(base, "SELECT cle FROM produits_trigrammes_attente"), QStringList());
    };
    article("bas", "Riz 0000", std::nullopt);
    article("haut", "Riz 9999", std::nullopt);
    // Its label falls inside the range the batch fills, so a product indexed beforehand has its
    // neighbours change around it, then is renamed in the same batch.
    article("ancien", "Riz 0050", QStringLiteral("6130"));
    RechercheProduits::parLot(base, [&] {
        // Each new key halves the room left below the last one, until the
        // keys around it are spread again, those of the batch among them.
        for (int i = 150; i > 0; --i)
            article(QStringLiteral("d%1").arg(i).toUtf8().constData(),
                    QStringLiteral("Riz %1").arg(i, 4, 10, QLatin1Char('0')).toUtf8().constData(),
                    QStringLiteral("613%1").arg(i));
        base.executerSql(QStringLiteral("UPDATE produits_locaux SET libelle = 'Sac riz ' || uuid WHERE uuid LIKE 'd%3'"));
        base.executerSql(QStringLiteral("UPDATE produits_locaux SET statut = 'de' WHERE uuid LIKE 'd%5'"));
        base.executerSql(QStringLiteral("UPDATE produits_locaux SET libelle = 'Sac ancien' WHERE uuid = 'ancien'"));
        // Some of these products were created in this very batch, and "bas" is deleted then
        // written again under the same uuid. What remains is 120 active "d" products and three
        // others, fewer than the limit of 200, so the comparison covers the whole catalogue.
        base.supprimer(base.produitsLocaux(), {QStringLiteral("uuid LIKE 'd%7' OR uuid = 'bas'"), {}});
        article("bas", "Riz 0000", std::nullopt);
    });
    verifier("lot");

    EXPECT_THROW(RechercheProduits::parLot(base,
                                           [&] {
                                               article("perdu", "Riz perdu", std::nullopt);
                                               // Changes products the first batch had indexed,
                                               // beside adding a new one. Both kinds of change have
                                               // to be undone when the exception leaves the batch.
                                               base.executerSql(QStringLiteral("UPDATE produits_locaux SET statut = "
                                                                               "'de' WHERE uuid LIKE 'd%1'"));
                                               throw CaisseException(QStringLiteral("essai"), QStringLiteral("Essai"));
                                           }),
                 CaisseException);
    verifier("lot annulé");
    EXPECT_EQ(uuids(service.rechercher(QStringLiteral("perdu"))), QStringList());

    // Outside a batch each write goes in at once.
    article("seul", "Riz seul", std::nullopt);
    EXPECT_EQ(uuids(service.rechercher(QStringLiteral("riz seul"))), QStringList({"seul"}));
    verifier("écriture seule");
}

// A page written in several transactions queues its products in all but the
// last, which indexes them with its own. Between them the searches miss
// some of them and give nothing the rule would not, and a write outside any
// batch goes in at once; at the end the index is as if each write had gone
// in alone.
TEST_F(Recherche, unLotEnPlusieursTransactionsIndexeSesProduitsALaDerniere)
{
    const char *const textes[] = {"riz", "riz 0", "613", "sac", "s", "0", "c9", "ac"};
    const auto rienDeTrop = [&](const char *etape) {
        SCOPED_TRACE(etape);
        for (const char *texte : textes) {
            // One-way comparison: what the search finds must be in the rule's answer, while a
            // queued product may be missing. The limit of 1000 is above the size of the catalogue,
            // otherwise a product found could lie beyond the rule's cut and fail for no reason.
            const QStringList regle = regleLike(base, QString::fromUtf8(texte), 1000);
            for (const QString &trouve : uuids(service.rechercher(QString::fromUtf8(texte), 1000)))
                EXPECT_TRUE(regle.contains(trouve)) << texte << " : " << trouve.toStdString();
        }
        EXPECT_EQ(indexe(base, "SELECT cle FROM produits_trigrammes_attente WHERE cle = 0"), QStringList());
    };
    article("bas", "Riz 0000", std::nullopt);
    article("haut", "Riz 9999", std::nullopt);
    article("ancien", "Riz 0050", QStringLiteral("6130"));
    // Each new key halves the room left below the last one, the queued ones
    // among them; then a rename moves some of them.
    const auto enFile = [&](int de, int a, const char *renommage) {
        // Writes from the first number down to just above the second, so 150 and 75 give d150 to
        // d76 and the next call starts at d75 with no gap or overlap. The last argument leaves the
        // products in the queue when the transaction ends.
        RechercheProduits::parLot(
            base,
            [&] {
                for (int i = de; i > a; --i)
                    article(QStringLiteral("d%1").arg(i).toUtf8().constData(),
                            QStringLiteral("Riz %1").arg(i, 4, 10, QLatin1Char('0')).toUtf8().constData(),
                            QStringLiteral("613%1").arg(i));
                base.executerSql(QString::fromUtf8(renommage));
            },
            RechercheProduits::FinLot::enFile);
    };
    enFile(150, 75, "UPDATE produits_locaux SET libelle = 'Sac ancien' WHERE uuid = 'ancien'");
    rienDeTrop("première transaction");
    article("seul", "Riz seul", std::nullopt);
    // Found at once although the queue is not empty: a write outside a batch does not wait for the
    // products queued before it.
    EXPECT_EQ(uuids(service.rechercher(QStringLiteral("riz seul"))), QStringList({"seul"}));

    // Placed where the first one left no room: the keys it queued move.
    enFile(75, 0, "UPDATE produits_locaux SET libelle = 'Sac riz ' || uuid WHERE uuid LIKE 'd%3'");
    rienDeTrop("deuxième transaction");

    // Without the queue argument, this batch indexes what the two before it left. It also
    // deactivates and deletes products that were still queued, which must then neither reach the
    // index nor stay in the queue.
    RechercheProduits::parLot(base, [&] {
        base.executerSql(QStringLiteral("UPDATE produits_locaux SET statut = 'de' WHERE uuid LIKE 'd%5'"));
        base.supprimer(base.produitsLocaux(), {QStringLiteral("uuid LIKE 'd%7' OR uuid = 'bas'"), {}});
    });
    for (const char *texte : textes)
        EXPECT_EQ(uuids(service.rechercher(QString::fromUtf8(texte), 200)), regleLike(base, QString::fromUtf8(texte), 200))
            << texte;
    verifierIndex(base);
    EXPECT_EQ(indexe(base, "SELECT count(*) FROM produits_trigrammes"), indexe(base, "SELECT count(*) FROM produits_ordre"));
    EXPECT_EQ(indexe(base, "SELECT count(*) FROM produits_bigrammes"), indexe(base, "SELECT count(*) FROM produits_ordre"));
    EXPECT_EQ(indexe(base, "SELECT cle FROM produits_trigrammes_attente"), QStringList());
}

// Products written in no label order leave their keys close together; the
// spreading moves them over the middle half of the range a few at a time,
// while the till writes products between its steps, and the index follows
// every step. Spread, or placed in label order, they are left as they are.
TEST_F(Recherche, lesClesSerreesSEtalentParEtapesPendantQueLeCatalogueChange)
{
    // Each step has its own transaction, so the loop's writes fall between two steps, on a
    // catalogue where some keys have moved and others have not.
    const auto etape = [&] { return base.transaction([&] { return EtalementOrdre::etape(base, 7); }); };
    // The progress of the spreading is kept in a table between steps. No row there means that none
    // is under way.
    const auto etat = [&] { return indexe(base, "SELECT ecart, milieu, bas, haut FROM produits_ordre_etalement"); };
    // Labels in no order, all between two products: the room between these
    // two is all the keys have.
    article("bas", "Riz", std::nullopt);
    article("haut", "Riz 99999", std::nullopt);
    // A set seed gives the same labels on each run, so a failure can be reproduced.
    QRandomGenerator hasard(7);
    base.transaction([&] {
        for (int i = 0; i < 400; ++i)
            article(QStringLiteral("r%1").arg(i).toUtf8().constData(),
                    QStringLiteral("Riz %1").arg(hasard.bounded(10'000)).toUtf8().constData(),
                    QStringLiteral("613%1").arg(i));
    });
    int etapes = 0;
    while (!etape().finie) {
        // Stops the test if the spreading never ends, for instance if the writes in between kept
        // giving it new work.
        ASSERT_LT(++etapes, 1000);
        // Every ninth step adds a product, moves one and deletes one: step 9 writes "n9", renames
        // "r9" to a label in "Sac" and deletes "r10". Past the 400 products of the start, the
        // rename and the deletion find no row and the addition goes on.
        if (etapes % 9 == 0) {
            article(QStringLiteral("n%1").arg(etapes).toUtf8().constData(),
                    QStringLiteral("Riz %1").arg(hasard.bounded(10'000)).toUtf8().constData(), std::nullopt);
            base.executerSql(QStringLiteral("UPDATE produits_locaux SET libelle = 'Sac ' || libelle WHERE uuid = ?"),
                             {QStringLiteral("r%1").arg(etapes)});
            base.supprimer(base.produitsLocaux(), base.produitsLocaux().uuid().egal(QStringLiteral("r%1").arg(etapes + 1)));
        }
    }
    // Makes sure the writes above did take place during the work: more than 100 steps means at
    // least eleven rounds of them.
    EXPECT_GT(etapes, 100);
    EXPECT_EQ(etat(), QStringList());
    for (const char *texte : {"riz", "riz 1", "613", "sac", "s", "0", "z 9"})
        EXPECT_EQ(uuids(service.rechercher(QString::fromUtf8(texte), 1000)), regleLike(base, QString::fromUtf8(texte), 1000))
            << texte;
    verifierIndex(base);
    EXPECT_EQ(indexe(base, "SELECT count(*) FROM produits_trigrammes"), indexe(base, "SELECT count(*) FROM produits_ordre"));
    EXPECT_EQ(indexe(base, "SELECT cle FROM produits_trigrammes_attente"), QStringList());

    // Over a quarter of the range at least, a step or more apart but where
    // the two sides met.
    std::vector<qint64> ecarts;
    const auto cles = base.requeteSql(QStringLiteral("SELECT cle FROM produits_ordre ORDER BY cle"));
    // The distance from each key to the one before, so there is one fewer than there are keys.
    for (size_t i = 1; i < cles.size(); ++i)
        ecarts.push_back(std::get<qint64>(cles[i].valeurs().at(0)) - std::get<qint64>(cles[i - 1].valeurs().at(0)));
    EXPECT_GT(std::get<qint64>(cles.back().valeurs().at(0)) - std::get<qint64>(cles.front().valeurs().at(0)),
              RechercheProduits::finOrdre / 4);
    std::sort(ecarts.begin(), ecarts.end());
    // Read after sorting, the third smallest gap must reach a full step, so two gaps at most may
    // be tighter.
    EXPECT_GE(ecarts.at(2), RechercheProduits::pasOrdre);
    for (int i = 0; i < 20; ++i)
        article(QStringLiteral("s%1").arg(i).toUtf8().constData(),
                QStringLiteral("Sel %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), std::nullopt);
    // The twenty labels in "Sel" come after all the others and in order, so they are appended past
    // the last key. That must not count as crowding: the step finds nothing to do and leaves no
    // progress row behind.
    EXPECT_TRUE(etape().finie);
    EXPECT_EQ(etat(), QStringList());
}

} // namespace
