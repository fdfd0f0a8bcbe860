/*
 * Tests how PaieService saves, replaces and deletes payroll brackets and contributions. A save
 * checks the user's rights, then the values, and only then writes the local row and queues an
 * operation. The two carry different units: the row keeps rates in thousandths of a percent and
 * amounts in minor units, while the payload sends rates in percent and amounts in whole currency
 * units. Passing no uuid creates a row, passing one saves under that key. Observers receive the
 * rows in display order after a change.
 */
#include "tests/rh/banc_paie.h"

#include "data/requete_surveillee.h"
#include "gestion/droits.h"

#include <limits>

namespace {

class Parametrage : public BancPaie
{
protected:
    CotisationLocale cotisation(const QString &uuid) { return *base.cotisationsLocales().trouver(uuid); }
    BaremeItsLocal tranche(const QString &uuid) { return *base.baremesItsLocaux().trouver(uuid); }
};

// NaN compares false with any number, so a range check that only looks for values below 0 or above
// 100 would let it through. It needs its own cases.
constexpr double pasUnNombre = std::numeric_limits<double>::quiet_NaN();
constexpr double infini = std::numeric_limits<double>::infinity();

SaisieCotisation saisie(const QString &code, SaisieCotisation autres = {})
{
    autres.code = code;
    // Fills in a label only when none was given. A label made of spaces is not empty and goes
    // through as it is, which the libelle_requis case relies on.
    if (autres.libelle.isEmpty())
        autres.libelle = QStringLiteral("Retraite");
    return autres;
}

} // namespace

TEST_F(Parametrage, uneTrancheFautiveEstRefuseeSansRienEcrire)
{
    struct Cas
    {
        const char *nom;
        qint64 min;
        std::optional<qint64> max;
        double taux;
        const char *code;
    };
    // When an upper bound is given it must be above the lower one, so 0 and 0 are refused; having
    // none is allowed. The rate must be a finite number from 0 to 100, both ends included.
    const Cas cas[] = {
        {"borne basse negative", -1, std::nullopt, 10, "borne_basse_negative"},
        {"de 0 a 0", 0, 0, 10, "borne_haute_invalide"},
        {"haute sous la basse", 5000, 4000, 10, "borne_haute_invalide"},
        {"taux negatif", 0, std::nullopt, -1, "taux_invalide"},
        {"taux au-dela de 100", 0, std::nullopt, 100.5, "taux_invalide"},
        {"taux nan", 0, std::nullopt, pasUnNombre, "taux_invalide"},
        {"taux infini", 0, std::nullopt, infini, "taux_invalide"},
        {"taux moins l'infini", 0, std::nullopt, -infini, "taux_invalide"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRienEcrit([&] { paie.enregistrerTranche(c.min, c.max, c.taux, 0, 0, std::nullopt); },
                          c.code);
    }
    verifierRienEcrit([&] { paie.supprimerTranche("absent"); }, "tranche_introuvable");
    seulement({droits::rh_paie_manage, droits::rh_paie_valider});
    // The lower bound and the rate are both wrong here, yet the missing right is what gets
    // reported: it is checked first.
    verifierRienEcrit([&] { paie.enregistrerTranche(-1, 0, pasUnNombre, 0, 0, std::nullopt); }, "droit_insuffisant");
}

TEST_F(Parametrage, leTauxEstGardeEnMilliemesEtVoyageEnPourcentAvecLesMontantsEnUnites)
{
    struct Cas
    {
        const char *nom;
        const char *devise;
        double taux;
        std::optional<qint64> max;
        qint64 milli;
        const char *payload;
    };
    // The stored rate is taux times 1000, rounded: 12.3456 gives 12345.6, kept as 12346, while the
    // payload still says 12.3456. With 0.0125 the product is 12.5 and must give 13, where rounding
    // half to even would give 12. In EUR, 150000 minor units travel as 1500.0, in XOF as 150000.0;
    // ordre holds the same figure and is not divided.
    const Cas cas[] = {
        {"12.3456", "XOF", 12.3456, std::nullopt, 12346,
         R"({"uuid":"u-1","libelle":null,"tranche_min":150000.0,"tranche_max":null,"taux":12.3456,"part_deductible":2500.0,"ordre":150000})"},
        {"7.5 en euros", "EUR", 7.5, 300000, 7500,
         R"({"uuid":"u-1","libelle":null,"tranche_min":1500.0,"tranche_max":3000.0,"taux":7.5,"part_deductible":25.0,"ordre":150000})"},
        {"0", "XOF", 0, std::nullopt, 0,
         R"({"uuid":"u-1","libelle":null,"tranche_min":150000.0,"tranche_max":null,"taux":0.0,"part_deductible":2500.0,"ordre":150000})"},
        {"100", "XOF", 100, std::nullopt, 100000,
         R"({"uuid":"u-1","libelle":null,"tranche_min":150000.0,"tranche_max":null,"taux":100.0,"part_deductible":2500.0,"ordre":150000})"},
        {"demi millieme loin de zero", "XOF", 0.0125, std::nullopt, 13,
         R"({"uuid":"u-1","libelle":null,"tranche_min":150000.0,"tranche_max":null,"taux":0.0125,"part_deductible":2500.0,"ordre":150000})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.outboxOps());
        base.supprimerTout(base.baremesItsLocaux());
        // Restarting the id counter makes the new row u-1 in each round, which the payloads and
        // the return value depend on.
        uuids = 0;
        baseEn(QString::fromUtf8(c.devise));
        EXPECT_EQ(paie.enregistrerTranche(150000, c.max, c.taux, 2500, 150000, std::nullopt), "u-1");
        const OutboxOp op = operations().at(0);
        EXPECT_EQ(op.type(), "paie.bareme");
        EXPECT_EQ(op.payload().toStdString(), c.payload);
        // A null row in the snapshot means that there was none before, so undoing takes the new
        // one away.
        EXPECT_EQ(annulation(op), instantane({{"baremes_its_locaux", "u-1", nullptr}}));
        const BaremeItsLocal ligne = tranche("u-1");
        EXPECT_EQ(ligne.tauxMilli(), c.milli);
        EXPECT_EQ(ligne.trancheMaxMineur(), c.max);
        EXPECT_EQ(ligne.partDeductibleMineur(), 2500);
        EXPECT_EQ(ligne.libelle(), std::nullopt);
    }
}

TEST_F(Parametrage, modifierUneTrancheLaRemplaceEnGardantSonLibelle)
{
    base.inserer(base.baremesItsLocaux(),
                 BaremesItsLocauxCompanion::insert("t-1", 0, 0, {.libelle = QStringLiteral("Tranche 1"), .ordre = 1}));
    const BaremeItsLocal avant = tranche("t-1");
    // enregistrerTranche has no label parameter, so the label has to be read from the row being
    // replaced; it must also reach the payload.
    paie.enregistrerTranche(10000, 50000, 10, 0, 1, QStringLiteral("t-1"));
    EXPECT_EQ(base.selectionner(base.baremesItsLocaux()).size(), 1u);
    const BaremeItsLocal apres = tranche("t-1");
    EXPECT_EQ(apres.libelle(), "Tranche 1");
    EXPECT_EQ(apres.trancheMinMineur(), 10000);
    EXPECT_EQ(apres.tauxMilli(), 10000);
    const OutboxOp op = operations().at(0);
    EXPECT_EQ(op.payload().toStdString(),
              R"({"uuid":"t-1","libelle":"Tranche 1","tranche_min":10000.0,"tranche_max":50000.0,"taux":10.0,"part_deductible":0.0,"ordre":1})");
    EXPECT_EQ(annulation(op), instantane({{"baremes_its_locaux", "t-1", avant.toJson()}}));

    std::vector<QStringList> vues;
    const auto suivi = paie.observerBareme([&](const std::vector<BaremeItsLocal> &tranches) {
        QStringList uuids;
        for (const auto &t : tranches)
            uuids << t.uuid();
        vues.push_back(uuids);
    });
    const QString nouvelle = paie.enregistrerTranche(0, 10000, 0, 0, 0, std::nullopt);
    // No row t-0 exists yet: a uuid that is not found creates the row under that key. It shares
    // lower bound 0 with the new bracket and comes after it by ordre, 1 against 0; it shares ordre
    // 1 with t-1 and comes before it by lower bound, 0 against 10000.
    paie.enregistrerTranche(0, 5000, 0, 0, 1, QStringLiteral("t-0"));
    EXPECT_EQ(vues.back(), QStringList({nouvelle, "t-0", "t-1"}));
    paie.supprimerTranche("t-1");
    EXPECT_EQ(vues.back(), QStringList({nouvelle, "t-0"}));
    EXPECT_EQ(operations().back().type(), "paie.bareme_supprimer");
    // The snapshot must hold the row as last modified, not as first inserted.
    EXPECT_EQ(annulation(operations().back()), instantane({{"baremes_its_locaux", "t-1", apres.toJson()}}));
}

TEST_F(Parametrage, uneCotisationFautiveEstRefuseeSansRienEcrire)
{
    base.inserer(base.cotisationsLocales(), CotisationsLocalesCompanion::insert("c-1", "CNPS_RET", "Retraite"));
    struct Cas
    {
        const char *nom;
        SaisieCotisation saisie;
        std::optional<QString> uuid;
        const char *code;
    };
    // The first case has a blank code, a blank label and an unknown base: the code is reported, so
    // it is checked first. Codes are trimmed before the search for duplicates, so " CNPS_RET "
    // clashes with c-1. Saving under c-2 does not excuse a code that c-1 holds.
    const Cas cas[] = {
        {"code blanc", saisie("  ", {.libelle = QStringLiteral(" "), .baseRetenue = QStringLiteral("x")}), {},
         "code_requis"},
        {"libelle blanc", saisie("CMU", {.libelle = QStringLiteral("  ")}), {}, "libelle_requis"},
        {"assiette", saisie("CMU", {.baseRetenue = QStringLiteral("net")}), {}, "assiette_invalide"},
        {"taux employeur", saisie("CMU", {.tauxEmployeur = 101}), {}, "taux_cotisation_invalide"},
        {"taux salarie negatif", saisie("CMU", {.tauxEmploye = -0.5}), {}, "taux_cotisation_invalide"},
        {"taux nan", saisie("CMU", {.tauxEmploye = pasUnNombre}), {}, "taux_cotisation_invalide"},
        {"taux infini", saisie("CMU", {.tauxEmployeur = infini}), {}, "taux_cotisation_invalide"},
        {"abattement", saisie("CMU", {.abattement = 100.001}), {}, "abattement_invalide"},
        {"abattement nan", saisie("CMU", {.abattement = pasUnNombre}), {}, "abattement_invalide"},
        {"code pris, espaces autour", saisie(" CNPS_RET "), {}, "code_existant"},
        {"code pris par une autre", saisie("CNPS_RET"), QStringLiteral("c-2"), "code_existant"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRienEcrit([&] { paie.enregistrerCotisation(c.saisie, c.uuid); }, c.code);
    }
    verifierRienEcrit([&] { paie.supprimerCotisation("absent"); }, "cotisation_introuvable");
    seulement({droits::rh_paie_manage});
    verifierRienEcrit([&] { paie.enregistrerCotisation(saisie(""), std::nullopt); }, "droit_insuffisant");
    // c-1 exists, so this refusal can only come from the missing right.
    verifierRienEcrit([&] { paie.supprimerCotisation("c-1"); }, "droit_insuffisant");
}

TEST_F(Parametrage, uneCotisationVoyageAvecSesClesDansLOrdreEtSeGardeEnMilliemes)
{
    baseEn("EUR");
    EXPECT_EQ(paie.enregistrerCotisation(saisie(" CNPS_RET ", {.libelle = QStringLiteral(" Retraite "),
                                                                .tauxEmploye = 6.3,
                                                                .tauxEmployeur = 7.7,
                                                                .plafond = 2700000,
                                                                .baseRetenue = QStringLiteral("brut")}),
                                         std::nullopt),
              "u-1");
    // Compared as text, so the order of the keys counts. The code and the label are trimmed,
    // 2700000 minor units become 27000.0, and the abattement left unset is sent as 100.0.
    EXPECT_EQ(operations().at(0).payload().toStdString(),
              R"({"uuid":"u-1","code":"CNPS_RET","libelle":"Retraite","taux_employeur":7.7,"taux_employe":6.3,"plafond":27000.0,"abattement_pourcentage":100.0,"base_retenue":"brut","montant_fixe_employeur":null,"montant_fixe_employe":null,"actif":true,"ordre":0})");
    const CotisationLocale creee = cotisation("u-1");
    EXPECT_EQ(creee.code(), "CNPS_RET");
    EXPECT_EQ(creee.tauxEmployeMilli(), 6300);
    EXPECT_EQ(creee.tauxEmployeurMilli(), 7700);
    EXPECT_EQ(creee.abattementMilli(), 100000);
    EXPECT_EQ(creee.plafondMineur(), 2700000);

    // Codes differ by case: both stand. No rate at all: both sent null.
    EXPECT_EQ(paie.enregistrerCotisation(saisie("cnps_ret", {.abattement = 80, .actif = false}), std::nullopt), "u-3");
    EXPECT_EQ(operations().at(1).payload().toStdString(),
              R"({"uuid":"u-3","code":"cnps_ret","libelle":"Retraite","taux_employeur":null,"taux_employe":null,"plafond":null,"abattement_pourcentage":80.0,"base_retenue":"imposable","montant_fixe_employeur":null,"montant_fixe_employe":null,"actif":false,"ordre":0})");
    EXPECT_EQ(cotisation("u-3").tauxEmployeMilli(), std::nullopt);
    EXPECT_EQ(cotisation("u-3").abattementMilli(), 80000);

    // Saved again under its own key: its own code does not count, its fixed
    // amounts and order travel again.
    const CotisationLocale avant = creee;
    // A save replaces the whole row and does not merge: the rates and the ceiling, not given
    // again, go back to null and the base to imposable. The fixed amounts follow the currency, 250
    // becoming 2.5.
    paie.enregistrerCotisation(saisie("CNPS_RET", {.fixeEmploye = 150, .fixeEmployeur = 250, .ordre = 3}),
                               QStringLiteral("u-1"));
    const OutboxOp op = operations().at(2);
    EXPECT_EQ(op.payload().toStdString(),
              R"({"uuid":"u-1","code":"CNPS_RET","libelle":"Retraite","taux_employeur":null,"taux_employe":null,"plafond":null,"abattement_pourcentage":100.0,"base_retenue":"imposable","montant_fixe_employeur":2.5,"montant_fixe_employe":1.5,"actif":true,"ordre":3})");
    EXPECT_EQ(annulation(op), instantane({{"cotisations_locales", "u-1", avant.toJson()}}));
    EXPECT_EQ(base.selectionner(base.cotisationsLocales()).size(), 2u);

    std::vector<QStringList> vues;
    const auto suivi = paie.observerCotisations([&](const std::vector<CotisationLocale> &lignes) {
        QStringList codes;
        for (const auto &l : lignes)
            codes << l.code();
        vues.push_back(codes);
    });
    // The callback has already run once during the subscription, which vues.back() needs. ordre
    // decides the sequence: 0 comes before 3, whereas sorting the codes by character would put the
    // capitals first.
    EXPECT_EQ(vues.back(), QStringList({"cnps_ret", "CNPS_RET"}));
    paie.supprimerCotisation("u-3");
    EXPECT_EQ(vues.back(), QStringList({"CNPS_RET"}));
    EXPECT_EQ(operations().back().payload().toStdString(), R"({"uuid":"u-3"})");
}
