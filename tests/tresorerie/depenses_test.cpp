/*
 * Checks expense categories and expenses from the entry to what is written: the local row, the
 * operation queued for the server and the snapshot kept to undo it. The service cases share one
 * bench, whose database, rights and currency carry over from one table row to the next unless a
 * case resets them. Refusals are checked by their code and, where it matters, by comparing the
 * database contents before and after. The last part needs no database: it filters a plain list of
 * expenses by month and search text and adds up what remains.
 */
#include "tests/tresorerie/banc_reglements.h"

#include "gestion/droits.h"
#include "tests/support/matchers.h"
#include "tresorerie/depenses_du_mois.h"

#include <gmock/gmock.h>

namespace {

using Depenses = BancReglements;
using Json = nlohmann::ordered_json;

// The limit of 150 applies to the trimmed label, counted in characters and not in bytes: the first
// case is 153 characters long as typed, and its 150 accented letters take 300 bytes in UTF-8, yet
// it is accepted. A label made of blanks trims to nothing and is refused like an empty one.
TEST_F(Depenses, LeLibelleDUneCategorieEstNettoyeEtBorne)
{
    struct Cas
    {
        const char *nom;
        QString libelle;
        const char *code; // nullptr: accepted
    };
    const Cas cas[] = {
        {"150 caracteres apres nettoyage", QStringLiteral("  ") + QString(150, u'é') + QStringLiteral(" "), nullptr},
        {"151 caracteres", QString(151, u'a'), "libelle_trop_long"},
        {"des espaces seulement", QStringLiteral("   "), "libelle_requis"},
        {"vide", QString(), "libelle_requis"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Taken before the refused calls, so that the comparison closing the case shows that
        // neither the creation nor the renaming wrote anything.
        const std::string avant = contenu();
        if (!c.code) {
            const QString uuid = depenses.creerType(c.libelle);
            EXPECT_EQ(base.typesDepenseLocaux().trouver(uuid)->libelle(), c.libelle.trimmed());
            EXPECT_EQ(derniere().type(), QStringLiteral("type_depense.creer"));
            EXPECT_EQ(dernierPayload(), (Json{{"uuid", uuid.toStdString()}, {"libelle", c.libelle.trimmed().toStdString()}}));
            // A null "ligne" means that the row did not exist before the operation, so undoing a
            // creation comes down to removing it. A change or a deletion stores the former row
            // there instead.
            EXPECT_EQ(derniereAnnulation(),
                      (Json{{"multi", Json::array({{{"table", "types_depense_locaux"}, {"uuid", uuid.toStdString()}, {"ligne", nullptr}}})}}));
            continue;
        }
        EXPECT_THAT([&] { depenses.creerType(c.libelle); }, LeveCode(c.code));
        // Renaming needs an existing category, so the bench inserts one directly, without queuing
        // an operation. It has to go again before the contents are compared, or the scaffolding
        // itself would show up as a difference.
        const QString loyer = type(QStringLiteral("Loyer ") + QString::fromUtf8(c.nom));
        EXPECT_THAT([&] { depenses.modifierType(loyer, c.libelle); }, LeveCode(c.code));
        base.supprimer(base.typesDepenseLocaux(), base.typesDepenseLocaux().uuid().egal(loyer));
        EXPECT_EQ(contenu(), avant);
    }
}

TEST_F(Depenses, RenommerUneCategorie)
{
    const QString loyer = type(QStringLiteral("Loyer"));
    // The same label, with blanks around it, changes nothing.
    depenses.modifierType(loyer, QStringLiteral("  Loyer "));
    // Nothing is queued when the trimmed label equals the stored one, which spares the server an
    // empty change.
    EXPECT_TRUE(operations().empty());
    // The comparison minds the case: once trimmed, only the first letter differs from "Loyer", and
    // that is enough for a real change.
    depenses.modifierType(loyer, QStringLiteral(" loyer"));
    EXPECT_EQ(base.typesDepenseLocaux().trouver(loyer)->libelle(), QStringLiteral("loyer"));
    EXPECT_EQ(derniere().type(), QStringLiteral("type_depense.modifier"));
    EXPECT_EQ(dernierPayload(), (Json{{"uuid", "type-Loyer"}, {"champs", {{"libelle", "loyer"}}}}));
    // The snapshot holds the label from before the renaming, while the payload above carries the
    // new one under "champs".
    EXPECT_EQ(derniereAnnulation()["multi"][0]["ligne"], (Json{{"uuid", "type-Loyer"}, {"libelle", "Loyer"}}));
    EXPECT_THAT([&] { depenses.modifierType(QStringLiteral("x"), QStringLiteral("Eau")); },
                LeveRefus("introuvable", "Catégorie introuvable."));
}

TEST_F(Depenses, SupprimerUneCategorieLaisseSesDepenses)
{
    const QString loyer = type(QStringLiteral("Loyer"));
    const QString depense = depenses.creerDepense(QStringLiteral("2024-03-01"), std::nullopt, 500, loyer);
    depenses.supprimerType(loyer);
    EXPECT_FALSE(base.typesDepenseLocaux().trouver(loyer));
    // Deleting a category does not cascade: the expense keeps an identifier that no longer leads
    // to a row. Code that looks up the label of an expense must therefore expect to find none.
    EXPECT_EQ(base.depensesLocales().trouver(depense)->typeDepenseUuid(), loyer);
    EXPECT_EQ(derniere().type(), QStringLiteral("type_depense.supprimer"));
    EXPECT_EQ(derniereAnnulation()["multi"][0]["ligne"]["libelle"], "Loyer");
    EXPECT_THAT([&] { depenses.supprimerType(loyer); }, LeveRefus("introuvable", "Catégorie introuvable."));
}

TEST_F(Depenses, ChaqueOperationDemandeUnDeSesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        // What each set of rights opens: creating, renaming and deleting a category, then entering
        // or deleting an expense. Note that the category rights give no access to expenses, nor
        // the other way round.
        bool creer, renommer, supprimer, depenser;
    };
    const Cas cas[] = {
        {"les categories", {"depenses.categories"}, true, true, true, false},
        {"creer seulement", {"type_depenses.create"}, true, false, false, false},
        {"renommer seulement", {"type_depenses.update"}, false, true, false, false},
        {"supprimer seulement", {"type_depenses.delete"}, false, false, true, false},
        {"saisir des depenses", {"depenses.create"}, false, false, false, true},
        {"voir seulement", {"depenses.view"}, false, false, false, false},
    };
    const QString loyer = type(QStringLiteral("Loyer"));
    const QString existante = depenses.creerDepense(QStringLiteral("2024-03-01"), std::nullopt, 500, loyer);
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The category and the expense above are made first, while the bench still holds its
        // starting rights. Each case then begins from none, so that a right granted by the
        // previous one cannot let a call through.
        retirerTousLesDroits();
        accorder(c.droits);
        // Rights are checked before the record is looked up, so the code tells how far a call
        // went: "introuvable" proves that the right was accepted.
        const auto attendu = [](bool permis) { return permis ? "introuvable" : "droit_insuffisant"; };
        // Each one goes past the rights or stops at them, then meets a
        // missing record, so that nothing is written.
        EXPECT_THAT([&] { depenses.modifierType(QStringLiteral("x"), QStringLiteral("Eau")); }, LeveCode(attendu(c.renommer)));
        EXPECT_THAT([&] { depenses.supprimerType(QStringLiteral("x")); }, LeveCode(attendu(c.supprimer)));
        EXPECT_THAT([&] { depenses.supprimerDepense(QStringLiteral("x")); }, LeveCode(attendu(c.depenser)));
        // An expense being created has no record of its own to miss, so the unknown category is
        // what stops it once the right is accepted.
        EXPECT_THAT([&] { depenses.creerDepense(QStringLiteral("2024-03-01"), std::nullopt, 1, QStringLiteral("x")); },
                    LeveCode(c.depenser ? "categorie_inconnue" : "droit_insuffisant"));
        // Creating a category has no missing record to stop at, so an allowed call does write one.
        // Two cases create "Eau" in the same database, which also shows that a label may be used
        // twice.
        if (c.creer)
            EXPECT_NO_THROW(depenses.creerType(QStringLiteral("Eau")));
        else
            EXPECT_THAT([&] { depenses.creerType(QStringLiteral("Eau")); }, LeveCode("droit_insuffisant"));
    }
    EXPECT_TRUE(base.depensesLocales().trouver(existante));
}

TEST_F(Depenses, LesRefusDUneDepenseViennentDansLeurOrdre)
{
    const QString loyer = type(QStringLiteral("Loyer"));
    struct Cas
    {
        const char *nom;
        QString type;
        qint64 montant;
        QString date;
        std::optional<QString> mode;
        const char *code;
    };
    // Every case but the third, fifth and last is also wrong in a later field, so the code
    // returned shows which check runs first: category, amount, date, then mode. The first case is
    // wrong in all four and must still report the category.
    const Cas cas[] = {
        {"categorie avant montant", QStringLiteral("x"), 0, QString(), QStringLiteral("cb"), "categorie_inconnue"},
        {"montant avant date", loyer, 0, QString(), QStringLiteral("cb"), "montant_invalide"},
        {"montant negatif", loyer, -1, QStringLiteral("2024-03-01"), std::nullopt, "montant_invalide"},
        {"date avant mode", loyer, 1, QStringLiteral("mars"), QStringLiteral("cb"), "date_invalide"},
        {"date vide", loyer, 1, QString(), std::nullopt, "date_invalide"},
        {"mode inconnu", loyer, 1, QStringLiteral("2024-03-01"), QStringLiteral("cb"), "mode_invalide"},
    };
    const std::string avant = contenu();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT([&] { depenses.creerDepense(c.date, c.mode, c.montant, c.type); }, LeveCode(c.code));
        EXPECT_EQ(contenu(), avant);
    }
}

TEST_F(Depenses, UneDepenseEnregistreeEtSaCharge)
{
    const QString loyer = type(QStringLiteral("Loyer"));
    struct Cas
    {
        const char *nom;
        // Sets the company's currency before the expense is created, as it decides how the minor
        // amount is turned into the payload's: 1250 becomes 12.5 in euros. With no company, 15000
        // goes out as 15000.0, as for a currency without decimals. The cases run in this order on
        // one bench, so the euros last until the third case replaces them.
        std::function<void(BancReglements &)> societe;
        qint64 montant;
        QString date;
        std::optional<QString> mode;
        const char *charge;
    };
    const Cas cas[] = {
        {"un franc, sans mode", [](BancReglements &) {}, 1, QStringLiteral("2024-03-31"), std::nullopt,
         R"("montant":1.0,"date_depense":"2024-03-31","mode_paiement":null})"},
        {"en euros", [](BancReglements &b) { b.baseEnEuros(); }, 1250, QStringLiteral("2024-03-31"), QStringLiteral("banque"),
         R"("montant":12.5,"date_depense":"2024-03-31","mode_paiement":"banque"})"},
        // A date-time counts on its day, as written.
        {"sans societe, une date et heure", [](BancReglements &b) { b.sansSociete(); }, 15000,
         QStringLiteral("2024-03-31T23:59:00Z"), QStringLiteral("credit"),
         R"("montant":15000.0,"date_depense":"2024-03-31","mode_paiement":"credit"})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        c.societe(*this);
        const QString uuid = depenses.creerDepense(c.date, c.mode, c.montant, loyer);
        EXPECT_EQ(derniere().type(), QStringLiteral("depense.creer"));
        // Compared as text and not as parsed JSON, so that the order of the keys and the decimal
        // form of the amount, 1.0 and not 1, are held too.
        EXPECT_EQ(derniere().payload().toStdString(),
                  R"({"uuid":")" + uuid.toStdString() + R"(","type_depense_uuid":"type-Loyer",)" + c.charge);
        const DepenseLocale d = *base.depensesLocales().trouver(uuid);
        EXPECT_EQ(d.dateDepense(), QStringLiteral("2024-03-31"));
        EXPECT_EQ(d.modePaiement(), c.mode);
        // A new expense has no number on this side; the row is stored without one.
        EXPECT_EQ(d.numero(), std::nullopt);
        EXPECT_EQ(d.montantMineur(), c.montant);
        EXPECT_EQ(derniereAnnulation()["multi"][0]["ligne"], nullptr);
    }
}

TEST_F(Depenses, SupprimerUneDepenseGardeSaLigneDansLInstantane)
{
    const QString loyer = type(QStringLiteral("Loyer"));
    const QString uuid = depenses.creerDepense(QStringLiteral("2024-03-01"), QStringLiteral("especes"), 500, loyer);
    depenses.supprimerDepense(uuid);
    EXPECT_FALSE(base.depensesLocales().trouver(uuid));
    EXPECT_EQ(derniere().type(), QStringLiteral("depense.supprimer"));
    EXPECT_EQ(dernierPayload(), (Json{{"uuid", uuid.toStdString()}}));
    // The payload carries the identifier alone, so the snapshot is where the deleted row survives.
    // Its amount stays in minor units, unlike the one in a creation payload.
    EXPECT_EQ(derniereAnnulation()["multi"][0]["ligne"]["montantMineur"], 500);
    EXPECT_THAT([&] { depenses.supprimerDepense(uuid); }, LeveRefus("introuvable", "Dépense introuvable."));
}

DepenseLocale depense(const char *uuid, const char *type, qint64 montant, const char *jour)
{
    return DepenseLocale({.uuid = QString::fromUtf8(uuid),
                          .typeDepenseUuid = QString::fromUtf8(type),
                          .montantMineur = montant,
                          .dateDepense = QString::fromUtf8(jour)});
}

// The month is matched on year and month together, which leaves out March 2023. The search text is
// trimmed, then looked for in the category label whatever the case, or in the digits of the
// amount. The total covers the retained lines only, and these keep the order of the list received.
TEST(DepensesDuMois, LeMoisEtLaRechercheRetiennentLesLignesEtLeTotal)
{
    const std::vector<DepenseLocale> toutes = {
        depense("avril", "loyer", 5000, "2024-04-01"),
        depense("fin-mars", "loyer", 5000, "2024-03-31"),
        depense("maj", "LOYER", 1500, "2024-03-20"),
        depense("eau", "eau", 2750, "2024-03-10"),
        depense("orpheline", "supprimee", 500, "2024-03-02"),
        depense("mars-avant", "eau", 9000, "2023-03-15"),
    };
    // "supprimee" has no label here, as after its category was deleted. Its expense still counts
    // in the month but can only be found by its amount, never by the raw identifier.
    const QHash<QString, QString> libelles = {{QStringLiteral("loyer"), QStringLiteral("Loyer")},
                                              {QStringLiteral("LOYER"), QStringLiteral("LOYER bureau")},
                                              {QStringLiteral("eau"), QStringLiteral("Eau")}};
    struct Cas
    {
        const char *nom;
        QDate mois;
        QString recherche;
        std::vector<QString> uuids;
        qint64 total;
    };
    // Worked totals: the whole of March gives 5000 + 1500 + 2750 + 500 = 9750. Searching "500"
    // keeps 5000, 1500 and 500, hence 7000, but not 2750. "1 500" finds nothing, because the
    // amount is searched as bare digits without grouping.
    const Cas cas[] = {
        {"le mois entier, du 31 au 2", QDate(2024, 3, 1), QString(), {"fin-mars", "maj", "eau", "orpheline"}, 9750},
        {"un autre mois", QDate(2024, 4, 1), QStringLiteral("  "), {"avril"}, 5000},
        {"un mois sans depense", QDate(2024, 5, 1), QString(), {}, 0},
        {"la categorie, en toutes casses", QDate(2024, 3, 1), QStringLiteral(" Loy "), {"fin-mars", "maj"}, 6500},
        {"les chiffres du montant", QDate(2024, 3, 1), QStringLiteral("500"), {"fin-mars", "maj", "orpheline"}, 7000},
        {"un montant avec une espace", QDate(2024, 3, 1), QStringLiteral("1 500"), {}, 0},
        {"une categorie supprimee, par son montant seul", QDate(2024, 3, 1), QStringLiteral("suppr"), {}, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const DepensesDuMois retenues = depensesDuMois(toutes, libelles, c.mois, c.recherche);
        std::vector<QString> uuids;
        for (const DepenseLocale &d : retenues.lignes)
            uuids.push_back(d.uuid());
        EXPECT_EQ(uuids, c.uuids);
        EXPECT_EQ(retenues.totalMineur, c.total);
    }
    // The year is padded to four digits, as in the stored dates; without the zero, the prefix
    // could not match them.
    EXPECT_EQ(prefixeMois(QDate(987, 1, 1)), QStringLiteral("0987-01"));
}

} // namespace
