/*
 * Checks how the service changes a currency: what it queues for sending, what it stores for
 * undoing, what it writes locally and what it refuses. Each test starts from two currencies, XOF
 * and EUR, and a company whose base currency is XOF. Successful calls are checked through the
 * queued operation and sometimes the row, refused ones through the base class, which also verifies
 * that nothing was written.
 */
#include "tests/referentiels/banc_referentiels.h"

#include "data/app_database.h"
#include "tests/support/devises_essai.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char *tauxInvalide = "Le taux de conversion doit être supérieur à zéro.";
constexpr const char *symboleInvalide = "Symbole invalide (10 caractères maximum).";
constexpr const char *deBase = "La devise de base reste active avec un taux de 1.";

// XOF is the base currency only because the company row names it, so a test can lift that rule by
// deleting the company.
class ServiceDevises : public BancReferentiels
{
public:
    ServiceDevises()
    {
        for (const DeviseLocale &d : {xof, eur})
            db.inserer(db.devisesLocales(), d);
        db.inserer(db.societesLocales(), SocietesLocalesCompanion::insert(QStringLiteral("SOC"), QStringLiteral("Awa"),
                                                                          {.deviseBase = QStringLiteral("XOF")}));
    }

    // Gives a null value for an absent currency, so a comparison fails cleanly instead of reading
    // an empty result.
    Json ligne(const char *code)
    {
        const auto devise = db.devisesLocales().trouver(QString::fromUtf8(code));
        return devise ? devise->toJson() : Json();
    }
};

TEST_F(ServiceDevises, ModifierEnvoieLesChampsChangesSousLeCodeIso)
{
    // The input is untidy on purpose: the fields are out of order, the symbol has spaces around it
    // and the rate is an integer.
    service.modifierDevise(QStringLiteral("EUR"), {{"actif", false}, {"symbole", " EUR "}, {"taux_conversion", 656}});

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("devise.modifier"));
    // Compared as text, so the order of the fields and the form of the numbers count. The rate
    // comes first whatever the order of the call, 656 is sent as 656.0 and the symbol is trimmed.
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(R"({"code_iso":"EUR","champs":{"taux_conversion":656.0,"symbole":"EUR","actif":false}})"));
    // The snapshot holds the whole row as it was, not just the changed fields, and the ISO code
    // serves as its uuid.
    EXPECT_EQ(seuleAnnulation(), Json({{"multi", Json::array({{{"table", "devises_locales"},
                                                                {"uuid", "EUR"},
                                                                {"ligne", eur.toJson()}}})}}));
    // Starts from the old row and changes three fields, so an unwanted change to any other field
    // would show. The row writes tauxConversion where the payload has taux_conversion.
    Json attendue = eur.toJson();
    attendue["symbole"] = "EUR";
    attendue["tauxConversion"] = 656.0;
    attendue["actif"] = false;
    EXPECT_EQ(ligne("EUR"), attendue);
}

TEST_F(ServiceDevises, LaDeviseDeBaseChangeDeSymboleMaisResteActiveAuTaux1)
{
    // A rate of 1 and an active state are allowed for the base currency. They match what the row
    // already holds, so they are left out and only the symbol is sent.
    service.modifierDevise(QStringLiteral("XOF"), {{"symbole", "FCFA"}, {"taux_conversion", 1}, {"actif", true}});
    EXPECT_EQ(operations().front().payload(), QStringLiteral(R"({"code_iso":"XOF","champs":{"symbole":"FCFA"}})"));
}

TEST_F(ServiceDevises, ChaqueControleRefuseAvecSonCodeDansSonOrdre)
{
    // Rows with two faults fix the order of the checks: the currency exists, the fields may be
    // changed, the rate, the symbol, and the base currency rule after the values. For example, XOF
    // with rate 2 and an empty symbol is refused for its symbol. Several unknown fields are named
    // in the order of the call.
    verifierRefus({
        {"devise absente", [](auto &s) { s.modifierDevise(QStringLiteral("GBP"), {{"symbole", "£"}}); }, "introuvable",
         "Devise introuvable."},
        {"existence avant champs", [](auto &s) { s.modifierDevise(QStringLiteral("GBP"), {{"libelle", "x"}}); },
         "introuvable", "Devise introuvable."},
        {"changer le libelle", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"libelle", "Euro"}}); },
         "champ_inconnu", "Champ non modifiable : libelle."},
        {"changer les decimales",
         [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"decimales", 3}, {"code_iso", "E"}}); },
         "champ_inconnu", "Champ non modifiable : decimales, code_iso."},
        {"taux nul", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"taux_conversion", 0}}); },
         "taux_invalide", tauxInvalide},
        {"taux negatif", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"taux_conversion", -655.957}}); },
         "taux_invalide", tauxInvalide},
        {"taux en texte", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"taux_conversion", "656"}}); },
         "taux_invalide", tauxInvalide},
        {"taux avant symbole",
         [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"symbole", ""}, {"taux_conversion", 0}}); },
         "taux_invalide", tauxInvalide},
        {"symbole blanc", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"symbole", "  "}}); },
         "symbole_invalide", symboleInvalide},
        {"symbole nul", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"symbole", nullptr}}); },
         "symbole_invalide", symboleInvalide},
        {"symbole de 11 caracteres",
         [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"symbole", "ABCDEFGHIJK"}}); }, "symbole_invalide",
         symboleInvalide},
        {"symbole qui n'est pas un texte", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"symbole", 1}}); },
         "symbole_invalide", symboleInvalide},
        {"actif en texte", [](auto &s) { s.modifierDevise(QStringLiteral("EUR"), {{"actif", "faux"}}); },
         "actif_invalide", "Le champ actif doit être vrai ou faux."},
        {"taux 2 pour la devise de base",
         [](auto &s) { s.modifierDevise(QStringLiteral("XOF"), {{"taux_conversion", 2}}); }, "devise_de_base", deBase},
        {"devise de base eteinte", [](auto &s) { s.modifierDevise(QStringLiteral("XOF"), {{"actif", false}}); },
         "devise_de_base", deBase},
        {"valeurs avant devise de base",
         [](auto &s) { s.modifierDevise(QStringLiteral("XOF"), {{"taux_conversion", 2}, {"symbole", ""}}); },
         "symbole_invalide", symboleInvalide},
    });
}

TEST_F(ServiceDevises, SansSocieteAucuneDeviseNEstDeBase)
{
    // With no company left, the rate of 2 that was refused for XOF in the table above is accepted.
    db.supprimerTout(db.societesLocales());
    service.modifierDevise(QStringLiteral("XOF"), {{"taux_conversion", 2}});
    EXPECT_EQ(seulPayload(), Json::parse(R"({"code_iso":"XOF","champs":{"taux_conversion":2.0}})"));
}

TEST_F(ServiceDevises, UneModificationSansChangementNEcritRien)
{
    // Includes the outbox, so an empty operation queued for sending would be noticed as well.
    const Json avant = contenu();
    // Three ways of changing nothing: no field, values equal to the current ones once the symbol
    // is trimmed, and nulls. A null rate or active state counts as not given, whereas a null
    // symbol is refused.
    for (const Json &changements :
         {Json::object(), Json{{"taux_conversion", 655.957}, {"symbole", " € "}, {"actif", true}},
          Json{{"taux_conversion", nullptr}, {"actif", nullptr}}}) {
        SCOPED_TRACE(changements.dump());
        service.modifierDevise(QStringLiteral("EUR"), changements);
        EXPECT_EQ(contenu(), avant);
    }
}

} // namespace
