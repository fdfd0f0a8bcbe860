/*
 * Checks creation, modification and deletion of VAT rates through the service, starting from one
 * active rate, "TVA18" at 18. As a rate is a real number, several tests compare payload text to
 * make sure that an integer given by the caller leaves as 9.0 or 19.0. Refusals are listed in one
 * table whose rows also fix the order of the checks. Successful calls are followed to the local
 * row, the queued operation and the snapshot that would undo it.
 */
#include "tests/referentiels/banc_referentiels.h"

#include "data/app_database.h"

#include <limits>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char *codeInvalide = "Code invalide (lettres, chiffres, - et _ ; 20 caractères maximum).";
constexpr const char *tauxInvalide = "Le taux doit être compris entre 0 et 100.";
constexpr const char *introuvable = "Taux de TVA introuvable.";

class ServiceTva : public BancReferentiels
{
public:
    ServiceTva() { tva("TVA18", 18); }

    Json ligne(const char *code)
    {
        // A null Json stands for an absent code, which lets the deletion test compare the result
        // directly.
        const auto tva = db.tvasLocales().trouver(QString::fromUtf8(code));
        return tva ? tva->toJson() : Json();
    }
};

TEST_F(ServiceTva, CreerEnregistreLeCodeSansSesBlancsEtEnvoieLeTauxEnReel)
{
    // The blanks around the code are dropped, and the integer 9 is widened to a real before it is
    // stored and sent.
    service.creerTva(QStringLiteral("  TVA9 "), 9);

    EXPECT_EQ(ligne("TVA9"), Json({{"code", "TVA9"}, {"taux", 9.0}, {"actif", true}}));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("tva.creer"));
    EXPECT_EQ(ops[0].opUuid(), QStringLiteral("op-1"));
    EXPECT_EQ(ops[0].etat(), QStringLiteral("en_attente"));
    // The creation time comes from the fixture's clock, which makes an exact comparison possible.
    EXPECT_EQ(ops[0].creeLe(), app.maintenant);
    // Compared as text because parsed Json would hide the point of the test: the numbers 9 and 9.0
    // are equal once parsed.
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"code":"TVA9","taux":9.0})"));
    // A null row in the snapshot says that the code did not exist before the call.
    EXPECT_EQ(*ops[0].annulation(), QStringLiteral(R"({"multi":[{"table":"tvas_locales","uuid":"TVA9","ligne":null}]})"));
}

TEST_F(ServiceTva, LesBornesDuTauxEtDuCodeSontAcceptees)
{
    // Both ends of the range, 0 and 100, are accepted. The third code is exactly 20 characters
    // long, "A_b-" plus 16 digits, and uses both signs allowed; the refusal table tries 21.
    service.creerTva(QStringLiteral("EXO"), 0);
    service.creerTva(QStringLiteral("PLEIN"), 100);
    service.creerTva(QStringLiteral("A_b-1234567890123456"), 5.5);
    EXPECT_EQ(ligne("EXO")["taux"], 0.0);
    EXPECT_EQ(ligne("PLEIN")["taux"], 100.0);
    EXPECT_EQ(ligne("A_b-1234567890123456")["taux"], 5.5);
    EXPECT_EQ(operations().size(), 3u);
}

TEST_F(ServiceTva, ChaqueControleRefuseAvecSonCodeDansSonOrdre)
{
    // Switched off, yet its code stays taken: creating " exo " below is refused as a duplicate,
    // once trimmed and compared without regard to case.
    tva("EXO", 0, false);
    // A product that refers to "EXO" makes its deletion impossible, even though the rate is
    // inactive and the product is not on sale as an active one.
    db.inserer(db.produitsLocaux(), ProduitsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Riz"),
                                                                    {.tvaCode = QStringLiteral("EXO"),
                                                                     .statut = QStringLiteral("in")}));
    // Every ordered comparison with NaN is false, so a check written as "below 0 or above 100"
    // would let it through. The case makes sure that the range check refuses it.
    const double pasUnNombre = std::numeric_limits<double>::quiet_NaN();
    // Codes are compared in two ways: creation ignores case when looking for a duplicate, so
    // "tva18" collides with "TVA18", while modification matches exactly and does not find "tva18".
    // Calls with two faults show the sequence: code, rate, then duplicate at creation; existence,
    // field names, rate, then "actif" at modification. Unknown fields are named together in the
    // order given, skipping the known ones: "libelle, code". A Json true is not taken for the
    // number 1, nor a 0 for false.
    verifierRefus({
        {"code avec une espace", [](auto &s) { s.creerTva(QStringLiteral("TVA 18"), 18); }, "code_invalide",
         codeInvalide},
        {"code avec un point", [](auto &s) { s.creerTva(QStringLiteral("TVA.5"), 5); }, "code_invalide",
         codeInvalide},
        {"code de 21 caracteres", [](auto &s) { s.creerTva(QStringLiteral("A12345678901234567890"), 5); },
         "code_invalide", codeInvalide},
        {"code vide", [](auto &s) { s.creerTva(QStringLiteral("   "), 5); }, "code_invalide", codeInvalide},
        {"code accentue", [](auto &s) { s.creerTva(QStringLiteral("TVAé"), 5); }, "code_invalide", codeInvalide},
        {"code avant taux", [](auto &s) { s.creerTva(QStringLiteral("TVA 1"), 500); }, "code_invalide",
         codeInvalide},
        {"taux au-dessus de 100", [](auto &s) { s.creerTva(QStringLiteral("T1"), 100.5); }, "taux_invalide",
         tauxInvalide},
        {"taux negatif", [](auto &s) { s.creerTva(QStringLiteral("T1"), -1); }, "taux_invalide", tauxInvalide},
        {"taux qui n'est pas un nombre", [=](auto &s) { s.creerTva(QStringLiteral("T1"), pasUnNombre); },
         "taux_invalide", tauxInvalide},
        {"taux avant doublon", [](auto &s) { s.creerTva(QStringLiteral("tva18"), 101); }, "taux_invalide",
         tauxInvalide},
        {"doublon sans egard a la casse", [](auto &s) { s.creerTva(QStringLiteral("tva18"), 18); }, "tva_existante",
         "Un taux de TVA porte déjà ce code."},
        {"doublon d'un taux inactif", [](auto &s) { s.creerTva(QStringLiteral(" exo "), 0); }, "tva_existante",
         "Un taux de TVA porte déjà ce code."},

        {"modifier un code absent", [](auto &s) { s.modifierTva(QStringLiteral("TVA5"), {{"taux", 5}}); },
         "introuvable", introuvable},
        {"modifier compare le code exactement", [](auto &s) { s.modifierTva(QStringLiteral("tva18"), {{"taux", 5}}); },
         "introuvable", introuvable},
        {"existence avant champs", [](auto &s) { s.modifierTva(QStringLiteral("TVA5"), {{"code", "X"}}); },
         "introuvable", introuvable},
        {"changer le code", [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"code", "TVA19"}}); },
         "champ_inconnu", "Champ non modifiable : code."},
        {"champs inconnus dans leur ordre",
         [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"libelle", "x"}, {"taux", 5}, {"code", "y"}}); },
         "champ_inconnu", "Champ non modifiable : libelle, code."},
        {"champs avant valeurs", [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"code", "X"}, {"taux", 500}}); },
         "champ_inconnu", "Champ non modifiable : code."},
        {"taux modifie hors bornes", [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"taux", 100.01}}); },
         "taux_invalide", tauxInvalide},
        {"taux en texte", [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"taux", "18"}}); }, "taux_invalide",
         tauxInvalide},
        {"taux booleen", [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"taux", true}}); }, "taux_invalide",
         tauxInvalide},
        {"taux avant actif", [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"actif", "non"}, {"taux", -2}}); },
         "taux_invalide", tauxInvalide},
        {"actif en texte", [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"actif", "non"}}); },
         "actif_invalide", "Le champ actif doit être vrai ou faux."},
        {"actif en nombre", [](auto &s) { s.modifierTva(QStringLiteral("TVA18"), {{"actif", 0}}); }, "actif_invalide",
         "Le champ actif doit être vrai ou faux."},

        {"supprimer un code absent", [](auto &s) { s.supprimerTva(QStringLiteral("TVA5")); }, "introuvable",
         introuvable},
        {"supprimer un taux qu'un produit inactif utilise", [](auto &s) { s.supprimerTva(QStringLiteral("EXO")); },
         "tva_utilisee", "Suppression impossible : des produits utilisent ce taux (désactivez-le plutôt)."},
    });
}

TEST_F(ServiceTva, ModifierNEnvoieQueCeQuiChangeDansLOrdreDesChamps)
{
    // Passed with "actif" first, and the rate as an integer; the payload must come out with "taux"
    // first, as 19.0.
    service.modifierTva(QStringLiteral("TVA18"), {{"actif", false}, {"taux", 19}});

    EXPECT_EQ(seulPayload(), Json::parse(R"({"code":"TVA18","champs":{"taux":19.0,"actif":false}})"));
    // The text adds what the parsed comparison above cannot see, namely that the number is written
    // 19.0 and not 19.
    EXPECT_EQ(operations().front().payload(), QStringLiteral(R"({"code":"TVA18","champs":{"taux":19.0,"actif":false}})"));
    // The snapshot holds the former values of the whole row, 18.0 and true, not the new ones.
    EXPECT_EQ(seuleAnnulation(),
              Json::parse(R"({"multi":[{"table":"tvas_locales","uuid":"TVA18","ligne":{"code":"TVA18","taux":18.0,"actif":true}}]})"));
    EXPECT_EQ(ligne("TVA18"), Json({{"code", "TVA18"}, {"taux", 19.0}, {"actif", false}}));
}

TEST_F(ServiceTva, ModifierUnSeulChampGardeLAutre)
{
    // A null field counts as not given: the rate stays at 18 and is left out of the payload,
    // instead of being cleared or refused.
    service.modifierTva(QStringLiteral("TVA18"), {{"taux", nullptr}, {"actif", false}});
    EXPECT_EQ(operations().front().payload(), QStringLiteral(R"({"code":"TVA18","champs":{"actif":false}})"));
    EXPECT_EQ(ligne("TVA18"), Json({{"code", "TVA18"}, {"taux", 18.0}, {"actif", false}}));
}

TEST_F(ServiceTva, UneModificationSansChangementNEcritRien)
{
    const Json avant = contenu();
    // The integer 18 equals the stored 18.0, so it is no change. Comparing types as well as values
    // would queue a useless operation here.
    for (const Json &changements : {Json::object(), Json{{"taux", 18}, {"actif", true}}, Json{{"taux", 18.0}},
                                    Json{{"taux", nullptr}, {"actif", nullptr}}}) {
        SCOPED_TRACE(changements.dump());
        service.modifierTva(QStringLiteral("TVA18"), changements);
        EXPECT_EQ(contenu(), avant);
    }
}

TEST_F(ServiceTva, SupprimerUnTaux)
{
    // No product refers to this rate, which is what makes it deletable, unlike the "EXO" of the
    // refusal table. Being inactive, it also shows that the snapshot keeps "actif" as it was.
    tva("EXO", 0, false);
    service.supprimerTva(QStringLiteral("EXO"));

    EXPECT_EQ(ligne("EXO"), Json());
    EXPECT_EQ(operations().front().type(), QStringLiteral("tva.supprimer"));
    EXPECT_EQ(operations().front().payload(), QStringLiteral(R"({"code":"EXO"})"));
    // Undoing a deletion needs every column, since nothing is left in the table to complete the
    // snapshot from.
    EXPECT_EQ(seuleAnnulation(),
              Json::parse(R"({"multi":[{"table":"tvas_locales","uuid":"EXO","ligne":{"code":"EXO","taux":0.0,"actif":false}}]})"));
}

} // namespace
