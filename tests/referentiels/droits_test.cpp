/*
 * Checks that each operation on the reference lists asks for its own right, and asks before any
 * other check. One test removes all rights and makes calls that are mostly wrong in other ways
 * too; another runs each operation first with every right but its own, then with its own alone.
 * The last reads the set of rights back through the service.
 */
#include "tests/referentiels/banc_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"

namespace {

constexpr const char *refusDroit = "Vous n'avez pas le droit d'effectuer cette action.";

class DroitsReferentiels : public BancReferentiels
{
public:
    // The base class has already granted the rights. These rows give the calls something to act
    // on, so that a refusal comes from the rights and not from a missing row.
    DroitsReferentiels()
    {
        tva("TVA18", 18);
        moyen("wave", "Wave", 1);
        db.inserer(db.devisesLocales(), DeviseLocale({.codeIso = QStringLiteral("EUR"),
                                                      .symbole = QStringLiteral("€"),
                                                      .libelle = QStringLiteral("Euro"),
                                                      .decimales = 2,
                                                      .tauxConversion = 655.957,
                                                      .actif = true}));
    }
};

TEST_F(DroitsReferentiels, SansAucunDroitChaqueOperationEstRefuseeAvantToutAutreControle)
{
    // The base constructor grants rights, so they have to be removed first.
    retirerDroits();
    // Calls that every later check would refuse too: the rights come first.
    verifierRefus({
        {"creerTva", [](auto &s) { s.creerTva(QStringLiteral("code invalide"), 500); }, "droit_insuffisant",
         refusDroit},
        {"modifierTva", [](auto &s) { s.modifierTva(QStringLiteral("INCONNU"), {{"code", "X"}}); },
         "droit_insuffisant", refusDroit},
        {"supprimerTva", [](auto &s) { s.supprimerTva(QStringLiteral("TVA18")); }, "droit_insuffisant", refusDroit},
        {"creerMoyen", [](auto &s) { s.creerMoyen(QString()); }, "droit_insuffisant", refusDroit},
        {"modifierMoyen", [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"ordre", -1}}); },
         "droit_insuffisant", refusDroit},
        {"supprimerMoyen", [](auto &s) { s.supprimerMoyen(QStringLiteral("especes")); }, "droit_insuffisant",
         refusDroit},
        {"modifierDevise", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"taux_conversion", 0}}); },
         "droit_insuffisant", refusDroit},
    });
}

TEST_F(DroitsReferentiels, ChaqueOperationDemandeSonPropreCode)
{
    struct Cas
    {
        const char *nom;
        QLatin1String droit;
        std::function<void(ReferentielsService &)> appel;
    };
    // The order of the rows matters because they share one database. TVA10 is created by the first
    // row and deleted by the third; "Virement" is created by the fourth and deleted by the sixth
    // under the code "virement".
    const std::vector<Cas> cas = {
        {"creerTva", droits::tva_create, [](auto &s) { s.creerTva(QStringLiteral("TVA10"), 10); }},
        {"modifierTva", droits::tva_edit, [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"taux", 19}}); }},
        {"supprimerTva", droits::tva_delete, [](auto &s) { s.supprimerTva(QStringLiteral("TVA10")); }},
        {"creerMoyen", droits::ventes_moyen_paiement, [](auto &s) { s.creerMoyen(QStringLiteral("Virement")); }},
        {"modifierMoyen", droits::ventes_moyen_paiement,
         [](auto &s) { s.modifierMoyen(QStringLiteral("wave"), {{"ordre", 4}}); }},
        {"supprimerMoyen", droits::ventes_moyen_paiement, [](auto &s) { s.supprimerMoyen(QStringLiteral("virement")); }},
        {"modifierDevise", droits::societe_edit,
         [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"taux_conversion", 656}}); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        retirerDroits();
        // The codes of the other lists do not open this one.
        accorder({droits::tva_create, droits::tva_edit, droits::tva_delete,
                  droits::ventes_moyen_paiement, droits::societe_edit});
        // Leaves every granted right except the one under test, which shows that no other one can
        // stand in for it.
        db.supprimer(db.droitsLocaux(), db.droitsLocaux().permission().egal(c.droit));
        // Counted again for each row, since the operations of earlier rows stay in the outbox.
        const auto avant = operations().size();
        EXPECT_THROW(c.appel(service), GestionException);
        EXPECT_EQ(operations().size(), avant);

        retirerDroits();
        // Now the opposite: this single right must be enough, and the same call must queue exactly
        // one operation.
        accorder({c.droit});
        EXPECT_NO_THROW(c.appel(service));
        EXPECT_EQ(operations().size(), avant + 1);
    }
}

TEST_F(DroitsReferentiels, MesDroitsDonneChaqueCodeDeLaTable)
{
    retirerDroits();
    EXPECT_TRUE(service.mesDroits().isEmpty());
    // The second code is one that no operation tested above asks for, so the service must return
    // what the table holds without filtering it. Comparing sets leaves the order out.
    accorder({droits::tva_edit, droits::prodducts_categorie_edit});
    EXPECT_EQ(service.mesDroits(), QSet<QString>({droits::tva_edit, droits::prodducts_categorie_edit}));
}

} // namespace
