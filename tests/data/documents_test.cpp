/*
 * Checks which documents, lines and reminders the DocumentsCommerciaux queries select, and in what
 * order. Each test fills the tables of a temporary base, passes the Selection built by
 * DocumentsCommerciaux to selectionner, and compares the uuids that come back. Since whole lists
 * are compared, one expectation covers both the filter and the sort.
 */
#include "tests/support/base_temporaire.h"
#include "data/documents/documents_commerciaux.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

namespace {

class TablesDocuments : public testing::Test
{
protected:
    TablesDocuments() { TablesVentes::creer(essai.base()); }

    // Keeps the rows in the order the base returned them; sorting here would hide a wrong ORDER
    // BY.
    template<class T>
    std::vector<QString> uuids(const T &table, const Selection &selection)
    {
        std::vector<QString> resultat;
        for (const auto &ligne : essai.base().selectionner(table, selection))
            resultat.push_back(ligne.uuid());
        return resultat;
    }
    // All four arguments are strings, so swapping the date and the status would still compile; the
    // order is uuid, type, date, statut.
    void document(const char *uuid, const char *type, const char *date, const char *statut)
    {
        essai.base().inserer(t.documents, DocumentsLocauxCompanion::insert(uuid, type, date, statut));
    }

    // Must stay declared before t, whose initializer calls essai.base(): members are built in
    // declaration order. The constructor body that creates the tables runs after both.
    BaseTemporaire essai;
    TablesVentes t{essai.base()};
};

} // namespace

TEST_F(TablesDocuments, lesLignesRestentDansLOrdreDInsertionApresUneReecriture)
{
    BaseDeDonnees &base = essai.base();
    const auto ligne = [](const char *uuid, const char *documentUuid, qint64 prix) {
        return DocumentLignesLocalesCompanion::insert(uuid, documentUuid, "Pose", 1000, prix, prix,
                                                      {.produitUuid = std::nullopt, .tvaCentiemes = 1800});
    };
    // These uuids are neither ascending nor descending, so a sort by uuid would give a1, c2, f3
    // and fail.
    for (const char *uuid : {"f3", "a1", "c2"})
        base.inserer(t.documentLignes, ligne(uuid, "d1", 100));
    base.inserer(t.documentLignes, ligne("b0", "d2", 100));
    EXPECT_EQ(uuids(t.documentLignes, DocumentsCommerciaux::lignesDuDocument(t.documentLignes, "d1")),
              (std::vector<QString>{"f3", "a1", "c2"}));

    // The pull writing a line again keeps its place.
    base.insererOuMettreAJour(t.documentLignes, ligne("f3", "d1", 250));
    const auto lignes = base.selectionner(t.documentLignes, DocumentsCommerciaux::lignesDuDocument(t.documentLignes, "d1"));
    ASSERT_EQ(lignes.size(), 3u);
    // Had the second write deleted the row and inserted it again, f3 would now come last in
    // insertion order. First place with the new price of 250 shows an update in place.
    EXPECT_EQ(lignes[0].uuid(), QStringLiteral("f3"));
    EXPECT_EQ(lignes[0].prixUnitaireMineur(), 250);
    EXPECT_EQ(lignes[0].produitUuid(), std::nullopt);
}

TEST_F(TablesDocuments, lesDocumentsParTypeEtLesFacturesAPayer)
{
    // d2 and d3 share a date, so only the descending uuid puts d3 first. f3 has an empty date,
    // which sorts after real dates in descending order.
    document("d1", "devis", "2026-03-01", "valide");
    document("d3", "devis", "2026-03-29", "annule");
    document("d2", "devis", "2026-03-29", "facture");
    document("f1", "facture", "2026-03-29", "emise");
    document("f2", "facture", "2026-03-30", "payee");
    document("f3", "facture", "", "emise");
    struct Cas
    {
        const char *nom;
        Selection selection;
        std::vector<QString> attendus;
    };
    // documentsDuType filters on the type alone, so the cancelled d3 stays listed. facturesAPayer
    // drops f2, which is "payee", and keeps f3 despite its empty date. An unknown uuid gives an
    // empty list, not an error.
    const Cas cas[] = {
        {"les devis, date puis uuid décroissants", DocumentsCommerciaux::documentsDuType(t.documents, "devis"),
         {"d3", "d2", "d1"}},
        {"les factures, la date vide en dernier", DocumentsCommerciaux::documentsDuType(t.documents, "facture"),
         {"f2", "f1", "f3"}},
        {"les factures à payer", DocumentsCommerciaux::facturesAPayer(t.documents), {"f1", "f3"}},
        {"un document", DocumentsCommerciaux::document(t.documents, "d2"), {"d2"}},
        {"un document absent", DocumentsCommerciaux::document(t.documents, "x"), {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(uuids(t.documents, c.selection), c.attendus);
    }
}

TEST_F(TablesDocuments, lesRappelsSeLisentDuPlusRecentAuPlusAncien)
{
    BaseDeDonnees &base = essai.base();
    const auto rappel = [&](const char *uuid, std::optional<QString> documentUuid, const char *envoyeLe) {
        base.inserer(t.rappels, RappelsClientsLocauxCompanion::insert(uuid, "sms", envoyeLe,
                                                                      {.documentUuid = std::move(documentUuid)}));
    };
    rappel("r1", QStringLiteral("f1"), "2026-03-29T09:59:59.999Z");
    rappel("r2", QStringLiteral("f1"), "2026-03-29T10:00:00.000Z");
    // Sent 1.5 ms after r2 and written with six decimals instead of three; the order must hold
    // across both forms. r4 is inserted last but is the oldest, so reversed insertion order would
    // fail too.
    rappel("r3", std::nullopt, "2026-03-29T10:00:00.001500Z");
    rappel("r4", QStringLiteral("f2"), "2026-03-28T23:00:00.000Z");
    EXPECT_EQ(uuids(t.rappels, DocumentsCommerciaux::rappels(t.rappels)), (std::vector<QString>{"r3", "r2", "r1", "r4"}));
    // r3 has no document and r4 belongs to f2, so both are left out.
    EXPECT_EQ(uuids(t.rappels, DocumentsCommerciaux::rappelsDuDocument(t.rappels, "f1")), (std::vector<QString>{"r2", "r1"}));
}
