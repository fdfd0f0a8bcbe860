/*
 * Checks how the FneCertification converters turn server JSON into the local e-invoice settings
 * and certification rows. The fixture helpers send JSON through a converter and into a temporary
 * database; the tests then read the rows back and compare them, sometimes down to the stored SQL
 * value. Settings are kept as a single row that each reception replaces, while certifications are
 * upserted by uuid and read per sale.
 */
#include "tests/support/base_temporaire.h"
#include "data/fne/fne_certification.h"
#include "tests/support/matchers.h"
#include "tests/data/ventes_essai.h"
#include "data/ventes/ventes_ligne_unique.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

const QDateTime maintenant = QDateTime::fromSecsSinceEpoch(1767225600);

// Each test gets its own temporary database. The constructor body creates the tables after the
// members below are initialised.
class TablesFne : public testing::Test
{
protected:
    TablesFne() { TablesVentes::creer(essai.base()); }

    // Goes through remplacerLigneUnique and not a plain insert, so receiving another uuid does not
    // leave two rows behind.
    void recevoirParametres(const QString &uuid, const Json &donnees)
    {
        remplacerLigneUnique(essai.base(), t.fneParametres, FneCertification::parametreDepuisServeur(uuid, EnregistrementEssai(donnees, conversions)));
    }
    // Upserts, then returns the row as read back from the database, so comparisons cover the
    // conversion and the storage together. Receiving the same uuid twice writes over the first
    // row.
    FneCertificationLocale recevoirCertification(const QString &uuid, const Json &donnees)
    {
        essai.base().insererOuMettreAJour(t.fneCertifications,
                                          FneCertification::certificationDepuisServeur(uuid, EnregistrementEssai(donnees, conversions)));
        return essai.base().selectionner(t.fneCertifications, {.condition = t.fneCertifications.uuid().egal(uuid)}).at(0);
    }

    // Must stay ahead of t, whose initialiser calls essai.base(); members are initialised in
    // declaration order.
    BaseTemporaire essai;
    TablesVentes t{essai.base()};
    ConversionsServeur conversions = conversionsEssai(0, maintenant);
};

} // namespace

TEST_F(TablesFne, lesParametresSontUneLigneUniqueQueLeTirageRemplace)
{
    BaseDeDonnees &base = essai.base();
    // An empty table is a normal state for the single-row read: it gives nullopt, not an error.
    EXPECT_EQ(lireLigneUnique(base, t.fneParametres), std::nullopt);
    // The first reception fills each key, so that anything surviving the second one can be seen.
    recevoirParametres("n1", Json{{"environnement", "production"},
                                  {"url_test", "https://test.fne.ci"},
                                  {"url_production", "https://fne.ci"},
                                  {"cle_test_definie", true},
                                  {"cle_production_definie", true}});
    recevoirParametres("n2", Json{{"url_production", "https://fne.ci/v2"}, {"cle_test_definie", true}});
    // Nothing of "n1" may remain: the omitted environnement falls back to "test" instead of
    // staying "production", url_test has no value, and cle_production_definie goes from true to
    // false.
    EXPECT_EQ(base.selectionner(t.fneParametres),
              std::vector{FneParametreLocal({.uuid = "n2",
                                             .environnement = "test",
                                             .urlProduction = "https://fne.ci/v2",
                                             .cleTestDefinie = true,
                                             .cleProductionDefinie = false})});
    // Looks at the raw column: booleans are stored as the integers 1 and 0.
    EXPECT_EQ(valeurStockee(base, t.fneParametres, "cle_test_definie", "n2"), ValeurSql(qint64(1)));
    EXPECT_EQ(valeurStockee(base, t.fneParametres, "cle_production_definie", "n2"), ValeurSql(qint64(0)));
    EXPECT_EQ(lireLigneUnique(base, t.fneParametres)->uuid(), QStringLiteral("n2"));

    // A direct insert bypasses the replacement and leaves two rows. The single-row read then
    // throws instead of picking one of them.
    base.inserer(t.fneParametres, FneParametresLocauxCompanion::insert("n3"));
    EXPECT_THAT([&] { lireLigneUnique(base, t.fneParametres); }, LeveCode("lecture_invalide"));
}

// The flags of the e-invoice tables are on only for the JSON true.
TEST_F(TablesFne, unDrapeauDuServeurNestVraiQuePourLeBooleenVrai)
{
    struct Cas
    {
        const char *nom;
        Json valeur;
        bool attendu;
    };
    // The number 1 and the text "true" count as false, as null does. The case with the real true
    // comes first, so the following ones must also overwrite a stored true.
    const Cas cas[] = {
        {"true", true, true},          {"false", false, false},   {"le nombre 1", 1, false},
        {"le nombre 0", 0, false},     {"le texte true", "true", false}, {"le texte 0", "0", false},
        {"null", nullptr, false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // One object feeds both converters; each takes its own keys and the others do no harm.
        const Json donnees = {{"cle_test_definie", c.valeur}, {"cle_production_definie", c.valeur}, {"warning", c.valeur}};
        recevoirParametres("n1", donnees);
        const auto parametres = lireLigneUnique(essai.base(), t.fneParametres);
        EXPECT_EQ(parametres->cleTestDefinie(), c.attendu);
        EXPECT_EQ(parametres->cleProductionDefinie(), c.attendu);
        EXPECT_EQ(recevoirCertification("c1", donnees).warning(), c.attendu);
    }
    // An absent key gives false as well, and not an error.
    recevoirParametres("n1", Json::object());
    EXPECT_FALSE(lireLigneUnique(essai.base(), t.fneParametres)->cleTestDefinie());
}

TEST_F(TablesFne, uneCertificationDuServeurDonneSesTreizeColonnes)
{
    // The two keys marked "ignoré" resemble local field names, but the values come from
    // certification_origine_uuid and created_at. Reading the wrong key would put "ignoré" in the
    // row.
    const Json complete = {{"vente_uuid", "v1"},
                           {"certification_origine_uuid", "c0"},
                           {"origine_uuid", "ignoré"},
                           {"invoice_type", "refund"},
                           {"environnement", "production"},
                           {"reference", "FNE-2026-0001"},
                           {"token", "eyJhbGciOi"},
                           {"warning", true},
                           {"balance_sticker", 12.9},
                           {"statut", "succes"},
                           {"code_erreur", nullptr},
                           {"message_erreur", nullptr},
                           {"created_at", "2026-03-29T10:15:30.123456Z"},
                           {"cree_le", "ignoré"}};
    // Thirteen is the eleven fields of the row expected below plus code_erreur and message_erreur:
    // a JSON null still counts as a present value.
    EXPECT_EQ(presentes(FneCertification::certificationDepuisServeur("c1", EnregistrementEssai(complete, conversions))), 13u);
    // balance_sticker loses its fraction, 12.9 giving 12, while created_at is kept as text with
    // its microseconds.
    EXPECT_EQ(recevoirCertification("c1", complete), FneCertificationLocale({.uuid = "c1",
                                                                             .venteUuid = "v1",
                                                                             .origineUuid = "c0",
                                                                             .invoiceType = "refund",
                                                                             .environnement = "production",
                                                                             .reference = "FNE-2026-0001",
                                                                             .token = "eyJhbGciOi",
                                                                             .warning = true,
                                                                             .balanceSticker = 12,
                                                                             .statut = "succes",
                                                                             .creeLe = "2026-03-29T10:15:30.123456Z"}));
    struct Cas
    {
        const char *nom;
        Json donnees;
        FneCertificationLocale attendu;
    };
    // Both cases land on "c1", which the complete object has just filled. The converter must
    // therefore write explicit nulls, or the reference and token from before would remain.
    // Truncation goes toward zero: -3.7 gives -3, where rounding down would give -4.
    const Cas cas[] = {
        {"sans vente ni statut : vente vide, tentative échouée", Json::object(),
         FneCertificationLocale({.uuid = "c1", .venteUuid = "", .invoiceType = "sale", .warning = false, .statut = "erreur"})},
        {"un solde négatif à virgule est tronqué vers zéro", Json{{"balance_sticker", -3.7}},
         FneCertificationLocale({.uuid = "c1", .venteUuid = "", .invoiceType = "sale", .warning = false,
                                 .balanceSticker = -3, .statut = "erreur"})},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(recevoirCertification("c1", c.donnees), c.attendu);
    }
}

TEST_F(TablesFne, lesResultatsDUneVenteSeLisentDansLOrdreDuTexteDeCreation)
{
    // creeLe is a Json and not a text so that a null creation date can be sent too.
    const auto recevoir = [&](const char *uuid, const char *vente, Json creeLe) {
        recevoirCertification(uuid, Json{{"vente_uuid", vente}, {"created_at", std::move(creeLe)}});
    };
    // Received out of order on purpose. c0 has no date and is expected first; c1 and c2 share the
    // same second and are expected in that order; c9 is the earliest dated but belongs to v2, so
    // it would show a missing sale filter. These texts have one fixed width and one time zone, so
    // comparing them as text follows time.
    recevoir("c3", "v1", "2026-03-29T10:00:02Z");
    recevoir("c1", "v1", "2026-03-29T10:00:01Z");
    recevoir("c2", "v1", "2026-03-29T10:00:01Z");
    recevoir("c0", "v1", nullptr);
    recevoir("c9", "v2", "2026-03-29T09:00:00Z");
    std::vector<QString> ordre;
    for (const auto &c : essai.base().selectionner(t.fneCertifications,
                                                  FneCertification::certificationsDeVente(t.fneCertifications, "v1")))
        ordre.push_back(c.uuid());
    EXPECT_EQ(ordre, (std::vector<QString>{"c0", "c1", "c2", "c3"}));
}
