/*
 * Tests creating, changing and deleting cancellation reasons through the suite service, against
 * the bench's database. Accepted calls are checked on two sides: the row as read back from the
 * table, and the operation queued in the outbox with its payload and undo data. Refused calls are
 * compared by code and message, and the tables must stay as they were. Several tests then replay
 * the last operation's undo data to show that it restores the earlier state. The fixture grants
 * the managing right up front, and the last test takes it away to show that it is checked before
 * anything else.
 */
#include "tests/resto/banc_suite.h"

#include "data/restauration_annulation.h"
#include "gestion/droits.h"
#include "tests/support/contenu_tables.h"
#include "tests/support/matchers.h"

#include <tuple>

namespace {

class Motifs : public BancSuite
{
protected:
    // Granted before each test body, so a refusal seen there comes from the rule under test and
    // not from a missing right.
    Motifs() { accorder({droits::resto_motifs_annulation_manage}); }

    // Reads the table again at each call, so a value kept from before a change can serve as its
    // "before" state. Empty when no row has this uuid.
    std::optional<MotifAnnulationLocal> lu(const QString &uuid) { return base.motifsAnnulationLocaux().trouver(uuid); }
    // Covers credit notes and the outbox as well as the reasons, so a refused call that still
    // queued an operation would show up.
    std::string tout() { return contenuTables(base, base.motifsAnnulationLocaux(), base.avoirsRestoLocaux(), base.outboxOps()); }
    // Runs an action that must be refused and returns its code and message, after checking that
    // the dump of the three tables is the same before and after. The check is an EXPECT because a
    // fatal ASSERT cannot be used in a function that returns a value.
    std::pair<QString, QString> refusSansRienEcrire(const std::function<void()> &action)
    {
        const std::string avant = tout();
        auto refus = refusDe(action);
        EXPECT_EQ(tout(), avant);
        return refus;
    }
    // Undoes only the newest operation, using the undo data stored with it. At least one operation
    // must be queued and it must carry undo data, since both are dereferenced without a test.
    void annulerLaDerniere()
    {
        EXPECT_EQ(base.transaction([&] { return RestaurationAnnulation(base).restaurer(*operations().back().annulation()); }), 0);
    }
};

const char *const codeInvalide = "Le code ne peut contenir que des lettres, chiffres, tirets et soulignés.";
const char *const libelleInvalide = "Le libellé est obligatoire (150 caractères maximum).";

TEST_F(Motifs, lesCodesNeGardentQueLettresChiffresTiretsEtSoulignesSansBlancsAutour)
{
    struct Cas
    {
        const char *nom;
        QString code;
        // Stored and sent; none when refused.
        std::optional<QString> garde;
    };
    // The limit is tested on both sides: 50 characters pass, 51 are refused. Outer blanks are
    // dropped, tabs included, while an inner space makes the code invalid.
    const std::vector<Cas> cas = {
        {"blancs autour retirés", QStringLiteral("  froid \t"), QStringLiteral("froid")},
        {"tous les signes permis", QStringLiteral("Aa-09_zZ"), QStringLiteral("Aa-09_zZ")},
        {"un seul caractère", QStringLiteral("x"), QStringLiteral("x")},
        {"50 caractères", QString(50, QLatin1Char('c')), QString(50, QLatin1Char('c'))},
        {"51 caractères", QString(51, QLatin1Char('d')), std::nullopt},
        {"espace intérieure", QStringLiteral("plat froid"), std::nullopt},
        {"lettre accentuée", QStringLiteral("renversé"), std::nullopt},
        {"vide", QString(), std::nullopt},
        {"blancs seuls", QStringLiteral("   "), std::nullopt},
        {"point", QStringLiteral("a.b"), std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts with no reasons and an empty outbox, so a row or operation left by an
        // earlier case cannot be taken for its own.
        base.supprimerTout(base.motifsAnnulationLocaux());
        base.supprimerTout(base.outboxOps());
        if (!c.garde) {
            // The label is valid here, so only the code can cause the refusal.
            EXPECT_EQ(refusSansRienEcrire([&] { service.creerMotif(c.code, QStringLiteral("Plat froid")); }),
                      std::pair(QStringLiteral("code_invalide"), QString::fromUtf8(codeInvalide)));
            continue;
        }
        const QString uuid = service.creerMotif(c.code, QStringLiteral("Plat froid"));
        // Stops the test if the row is missing, as the next line dereferences it.
        ASSERT_TRUE(lu(uuid));
        EXPECT_EQ(lu(uuid)->code(), *c.garde);
        EXPECT_EQ(payload()["code"], c.garde->toStdString());
    }
}

TEST_F(Motifs, leLibelleCompteSesCaracteresUneFoisNettoye)
{
    // 150 characters but 151 bytes in UTF-8, because "é" takes two: a limit counted in bytes would
    // wrongly refuse it. With three blanks before and two after, the first case is 155 characters
    // long and passes only if trimmed before being counted.
    const QString cent50 = QString(149, QLatin1Char('l')) + QStringLiteral("é");
    const std::vector<std::tuple<const char *, QString, bool>> cas = {
        {"150 avec des blancs autour", QStringLiteral("   ") + cent50 + QStringLiteral("  "), true},
        {"151", cent50 + QStringLiteral("x"), false},
        {"vide", QString(), false},
        {"blancs seuls", QStringLiteral(" \t "), false},
    };
    int n = 0;
    for (const auto &[nom, libelle, accepte] : cas) {
        SCOPED_TRACE(nom);
        // Accepted rows stay in the table between cases, so each case needs its own code (c1, c2
        // and so on) to avoid being refused as a duplicate.
        const QString code = QStringLiteral("c%1").arg(++n);
        if (!accepte) {
            EXPECT_EQ(refusSansRienEcrire([&] { service.creerMotif(code, libelle); }),
                      std::pair(QStringLiteral("libelle_invalide"), QString::fromUtf8(libelleInvalide)));
            continue;
        }
        EXPECT_EQ(lu(service.creerMotif(code, libelle))->libelle(), cent50);
    }
}

TEST_F(Motifs, creerEcritLeMotifActifSansRangEtSonOperationQueLAnnulationRetire)
{
    // Rank 0 gives the new, unranked reason something to be sorted ahead of further down.
    motif(QStringLiteral("m-rang"), QStringLiteral("Client parti"), 0);
    const QString uuid = service.creerMotif(QStringLiteral(" autre "), QStringLiteral("  Autre raison "));
    EXPECT_EQ(uuid, QStringLiteral("u-1"));
    const auto cree = lu(uuid);
    ASSERT_TRUE(cree);
    EXPECT_EQ(cree->libelle(), QStringLiteral("Autre raison"));
    EXPECT_TRUE(cree->actif());
    EXPECT_EQ(cree->ordre(), std::nullopt);
    const auto ops = operations();
    // Only the creation is queued; the reason set up by the bench adds no operation.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("motif.creer"));
    // Compares the exact text, so key order counts, and the missing rank must be sent as an
    // explicit null.
    EXPECT_EQ(payload().dump(), R"({"uuid":"u-1","code":"autre","libelle":"Autre raison","ordre":null})");
    // A null "ligne" records that no row existed before, which is why undoing deletes the new one.
    EXPECT_EQ(annulation().dump(), R"({"multi":[{"table":"motifs_annulation_locaux","uuid":"u-1","ligne":null}]})");
    // Unranked, hence first.
    EXPECT_EQ(service.motifsActifs().front().uuid(), uuid);

    annulerLaDerniere();
    EXPECT_FALSE(lu(uuid));
    EXPECT_TRUE(lu(QStringLiteral("m-rang")));
}

TEST_F(Motifs, unCodeDejaPrisMemeParUnMotifInactifEstRefuseMaisPasSaCasse)
{
    // The bench's reasons take their uuid as code.
    motif(QStringLiteral("froid"), QStringLiteral("Plat froid"), std::nullopt, false);
    // The leading blank shows that the code is trimmed before it is compared with existing ones.
    EXPECT_EQ(refusSansRienEcrire([&] { service.creerMotif(QStringLiteral(" froid"), QStringLiteral("Encore froid")); }),
              std::pair(QStringLiteral("code_utilise"), QStringLiteral("Ce code de motif existe déjà.")));
    // Uniqueness is case-sensitive: "Froid" can stand beside "froid".
    EXPECT_NO_THROW(service.creerMotif(QStringLiteral("Froid"), QStringLiteral("Froid, autrement")));
    EXPECT_EQ(base.selectionner(base.motifsAnnulationLocaux()).size(), 2u);
}

TEST_F(Motifs, deuxPostesQuiCreentLeMemeCodeEnMemeTempsNEnGardentQuUn)
{
    // Both sides use the same code but different labels, so the label that remains tells which one
    // won.
    const auto refus = enConcurrence([&] { service.creerMotif(QStringLiteral("froid"), QStringLiteral("Plat froid")); },
                                     [](RestoSuiteService &autre) {
                                         autre.creerMotif(QStringLiteral("froid"), QStringLiteral("Froid aussi"));
                                     },
                                     1);
    EXPECT_EQ(refus, QStringLiteral("code_utilise"));
    const auto motifs = base.selectionner(base.motifsAnnulationLocaux());
    ASSERT_EQ(motifs.size(), 1u);
    EXPECT_EQ(motifs[0].libelle(), QStringLiteral("Plat froid"));
    // The refused creation must leave no operation behind either.
    EXPECT_EQ(operations().size(), 1u);
}

TEST_F(Motifs, modifierNEnvoieQueCeQuiChangeEtRienQuandRienNeChange)
{
    motif(QStringLiteral("m-1"), QStringLiteral("Plat froid"), 4);
    struct Cas
    {
        const char *nom;
        std::optional<QString> libelle;
        std::optional<bool> actif;
        // The "champs" sent, empty when nothing is queued.
        const char *champs;
        const char *libelleApres;
        bool actifApres;
    };
    // The cases run in order on one row, each starting from what the previous one left. The third
    // turns the reason off, so the fourth, which only renames, must still find it inactive, and
    // the fifth turns it on again.
    const std::vector<Cas> cas = {
        {"le même libellé, blancs autour", QStringLiteral("  Plat froid "), true, "", "Plat froid", true},
        {"rien donné", std::nullopt, std::nullopt, "", "Plat froid", true},
        {"désactivé seul", std::nullopt, false, R"({"actif":false})", "Plat froid", false},
        {"renommé seul", QStringLiteral(" Plat tiède "), std::nullopt, R"({"libelle":"Plat tiède"})", "Plat tiède", false},
        {"les deux", QStringLiteral("Plat glacé"), true, R"({"libelle":"Plat glacé","actif":true})", "Plat glacé", true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto avant = lu(QStringLiteral("m-1"));
        // Operations pile up across the cases, so each one is judged by the growth of the outbox
        // and not by its total size.
        const size_t operationsAvant = operations().size();
        service.modifierMotif(QStringLiteral("m-1"), c.libelle, c.actif);
        const auto apres = lu(QStringLiteral("m-1"));
        EXPECT_EQ(apres->libelle(), QString::fromUtf8(c.libelleApres));
        EXPECT_EQ(apres->actif(), c.actifApres);
        EXPECT_EQ(apres->code(), QStringLiteral("m-1"));
        EXPECT_EQ(apres->ordre(), 4);
        if (std::string(c.champs).empty()) {
            EXPECT_EQ(operations().size(), operationsAvant);
            continue;
        }
        ASSERT_EQ(operations().size(), operationsAvant + 1);
        EXPECT_EQ(operations().back().type(), QStringLiteral("motif.modifier"));
        // The expected fields are spliced in as raw JSON; the third case gives
        // {"uuid":"m-1","champs":{"actif":false}}.
        EXPECT_EQ(payload().dump(), std::string(R"({"uuid":"m-1","champs":)") + c.champs + "}");
        // The payload holds only the changed fields, but the undo data keeps the whole previous
        // row.
        EXPECT_EQ(annulation()["multi"][0]["ligne"], avant->toJson());
    }
    // Takes back the fifth case alone: "Plat glacé", active, returns to "Plat tiède", inactive,
    // and not to the initial state.
    annulerLaDerniere();
    EXPECT_EQ(lu(QStringLiteral("m-1"))->libelle(), QStringLiteral("Plat tiède"));
    EXPECT_FALSE(lu(QStringLiteral("m-1"))->actif());
}

TEST_F(Motifs, unMotifQuUnAvoirNommeNeSeSupprimePasMaisSeDesactive)
{
    motif(QStringLiteral("m-avoir"), QStringLiteral("Erreur de caisse"), std::nullopt);
    motif(QStringLiteral("m-libre"), QStringLiteral("Client parti"), 2);
    base.inserer(base.avoirsRestoLocaux(), AvoirsRestoLocauxCompanion::insert(QStringLiteral("a-1"), QStringLiteral("l-1"), 500,
                                                                            QStringLiteral("m-avoir")));
    EXPECT_EQ(refusSansRienEcrire([&] { service.supprimerMotif(QStringLiteral("m-avoir")); }),
              std::pair(QStringLiteral("motif_utilise"),
                        QStringLiteral("Ce motif est déjà utilisé par une annulation et ne peut pas être supprimé. "
                                       "Désactivez-le à la place.")));
    // An empty label means "leave it alone", so this only deactivates the reason, the way out that
    // the refusal message suggests.
    service.modifierMotif(QStringLiteral("m-avoir"), std::nullopt, false);
    EXPECT_FALSE(lu(QStringLiteral("m-avoir"))->actif());

    const auto avant = lu(QStringLiteral("m-libre"));
    service.supprimerMotif(QStringLiteral("m-libre"));
    EXPECT_FALSE(lu(QStringLiteral("m-libre")));
    EXPECT_EQ(operations().back().type(), QStringLiteral("motif.supprimer"));
    EXPECT_EQ(payload().dump(), R"({"uuid":"m-libre"})");
    annulerLaDerniere();
    // Compares the whole row, so the undo must bring back the rank of 2 along with the label.
    EXPECT_EQ(lu(QStringLiteral("m-libre")), avant);
}

TEST_F(Motifs, chaqueChangementExigeLeDroitAvantToutEtUnMotifQuiExiste)
{
    motif(QStringLiteral("m-1"), QStringLiteral("Plat froid"), std::nullopt);
    const std::vector<std::pair<const char *, std::function<void(const QString &)>>> cas = {
        {"modifier", [&](const QString &uuid) { service.modifierMotif(uuid, QStringLiteral("Autre"), false); }},
        {"supprimer", [&](const QString &uuid) { service.supprimerMotif(uuid); }},
    };
    for (const auto &[nom, action] : cas) {
        SCOPED_TRACE(nom);
        // The right is still held at this point, so the refusal can only come from the unknown
        // uuid.
        EXPECT_EQ(refusSansRienEcrire([&] { action(QStringLiteral("m-absent")); }),
                  std::pair(QStringLiteral("introuvable"), QStringLiteral("Motif introuvable.")));
    }
    // Removes the right granted by the fixture; the unknown-reason checks above had to run first,
    // or they would be refused for the missing right.
    base.supprimerTout(base.droitsLocaux());
    // A code nobody holds, to tell the right from the others.
    accorder({droits::resto_ventes_generer_avoir});
    const std::vector<std::pair<const char *, std::function<void()>>> sansDroit = {
        // Invalid as well: the right is checked first.
        {"creer", [&] { service.creerMotif(QStringLiteral("a b"), QString()); }},
        {"modifier", [&] { service.modifierMotif(QStringLiteral("m-absent"), QStringLiteral("Autre")); }},
        {"supprimer", [&] { service.supprimerMotif(QStringLiteral("m-1")); }},
    };
    for (const auto &[nom, action] : sansDroit) {
        SCOPED_TRACE(nom);
        // The three calls would end differently if the right were held: an invalid code, an
        // unknown reason, and a deletion that nothing prevents. All must give the same refusal.
        EXPECT_EQ(refusSansRienEcrire(action), std::pair(QStringLiteral("droit_insuffisant"), QString::fromUtf8(droitRefuse)));
    }
}

} // namespace
