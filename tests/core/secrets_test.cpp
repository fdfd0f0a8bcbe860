/*
 * Exercises Secrets over an in-memory store whose content the tests read and write directly. Plain
 * values go through one table of member pointers. The database key and the device identifier, made
 * on first use, share a parameterised suite covering creation, simultaneous calls, failed reads
 * and values already stored. The last tests cover what counts as a database key and what
 * toutOublier removes, keeps and leaves behind on a failure.
 */
#include "core/secrets.h"

#include "tests/support/appareil_memoire.h"
#include "tests/support/matchers.h"
#include "tests/core/suivi_tache.h"

#include <QRegularExpression>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::Pair;

namespace {

using Valeurs = std::map<QString, QString>;

// Repeats one character 64 times, the length of a database key; the character need not be a
// hexadecimal digit, which the wrong-form cases use.
QString cle64(QChar chiffre)
{
    return QString(64, chiffre);
}

// The plain values: each under its own key, nothing else touched.
struct Entree
{
    const char *nom;
    const char *cle;
    // Pointers to members let one loop run the same steps on every entry, with the device's own
    // Secrets as the object.
    QCoro::Task<std::optional<QString>> (Secrets::*lire)();
    QCoro::Task<> (Secrets::*definir)(QString);
    QCoro::Task<> (Secrets::*effacer)();  // none when the value is only replaced
};

const Entree entrees[] = {
    {"jeton", "api_token", &Secrets::jeton, &Secrets::definirJeton, &Secrets::effacerJeton},
    {"codeSociete", "societe_code", &Secrets::codeSociete, &Secrets::definirCodeSociete, nullptr},
    {"empreinteToken", "empreinte_token", &Secrets::empreinteToken, &Secrets::definirEmpreinteToken,
     &Secrets::effacerEmpreinteToken},
    {"langue", "langue", &Secrets::langue, &Secrets::definirLangue, nullptr},
    {"deviseAffichage", "devise_affichage", &Secrets::deviseAffichage, &Secrets::definirDeviseAffichage, nullptr},
};

TEST(Secrets, chaqueValeurSeLitSEcritEtSEfaceSousSaCle)
{
    for (const auto &entree : entrees) {
        SCOPED_TRACE(entree.nom);
        AppareilMemoire appareil;
        const QString cle = QString::fromLatin1(entree.cle);

        // A missing value reads as nullopt, not as an empty text.
        EXPECT_EQ(resultat((appareil.secrets.*entree.lire)()), std::nullopt);
        resultat((appareil.secrets.*entree.definir)(QStringLiteral("écrite")));
        EXPECT_EQ(appareil.store.valeurs, (Valeurs{{cle, QStringLiteral("écrite")}}));

        // Changing the store behind the back of Secrets shows that reading goes to the store again
        // and does not return a copy kept from the write.
        appareil.store.valeurs[cle] = QStringLiteral("relue");
        EXPECT_EQ(resultat((appareil.secrets.*entree.lire)()), QStringLiteral("relue"));

        if (entree.effacer) {
            resultat((appareil.secrets.*entree.effacer)());
            EXPECT_TRUE(appareil.store.valeurs.empty());
        }
    }
}

// The two values made at their first use and kept for good.
struct ValeurFaite
{
    const char *nom;
    const char *cle;
    QCoro::Task<QString> (Secrets::*obtenir)();
    // A regular expression for a freshly made value; one found in the store is not held to it.
    const char *forme;
};

// GoogleTest finds this overload by the parameter's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ValeurFaite &valeur, std::ostream *flux)
{
    *flux << valeur.nom;
}

class ValeurFaiteUneFois : public testing::TestWithParam<ValeurFaite>
{
protected:
    QString cle() const { return QString::fromLatin1(GetParam().cle); }
    QCoro::Task<QString> obtenir(AppareilMemoire &appareil) const { return (appareil.secrets.*GetParam().obtenir)(); }
};

TEST_P(ValeurFaiteUneFois, estFaiteDansSaFormeQuandAucuneNEstStockeePuisGardee)
{
    // Anchoring makes the whole value match: without it, 65 hexadecimal digits would pass, since
    // 64 of them fit the form.
    const QRegularExpression forme(QRegularExpression::anchoredPattern(QString::fromLatin1(GetParam().forme)));
    QSet<QString> faites;
    const Valeurs depart[] = {{}, {{cle(), QString()}}};  // absent, then stored empty
    for (const auto &valeurs : depart) {
        // Each round has a new device and store, so nothing made earlier can be found again. Two
        // starting states times 20 devices give the 40 distinct values expected at the end.
        for (int appareilNo = 0; appareilNo < 20; ++appareilNo) {
            AppareilMemoire appareil;
            appareil.store.valeurs = valeurs;

            const QString faite = resultat(obtenir(appareil));
            EXPECT_TRUE(forme.match(faite).hasMatch()) << faite.toStdString();
            // An empty text counts as no value: it is replaced under the same key, and no other
            // key appears.
            EXPECT_EQ(appareil.store.valeurs, (Valeurs{{cle(), faite}}));
            EXPECT_EQ(resultat(obtenir(appareil)), faite);
            faites.insert(faite);
        }
    }
    EXPECT_EQ(faites.size(), 40) << "each device makes its own value";
}

// Regression: two first uses at once each made a value, and the later write
// replaced the one already handed out.
TEST_P(ValeurFaiteUneFois, deuxPremiersUsagesSimultanesDonnentLaMemeValeur)
{
    AppareilMemoire appareil;
    // The store must be held before the two calls, so that the second starts while the first is
    // still waiting.
    appareil.store.retenir();
    const SuiviTache<QString> premier(obtenir(appareil));
    const SuiviTache<QString> second(obtenir(appareil));
    // One release may let a task go on to its next access, which then waits in its turn; the loop
    // goes on until nothing is pending.
    while (appareil.store.enAttente())
        appareil.store.relacher();

    // Both tasks must be finished before their results are read, so this check ends the test if
    // one is not.
    ASSERT_TRUE(premier.finie() && second.finie());
    EXPECT_EQ(second.resultat(), premier.resultat());
    EXPECT_EQ(appareil.store.valeurs, (Valeurs{{cle(), premier.resultat()}}));
}

// A storage that cannot be read must never pass for one without a value.
TEST_P(ValeurFaiteUneFois, uneLectureEnEchecSePropageSansRienEcrire)
{
    AppareilMemoire appareil;
    // Only the read of this key fails. If the error were taken for a missing value, a new one
    // would be made and would appear in the store.
    appareil.store.lecturesEnPanne = {cle()};

    EXPECT_THAT([&] { resultat(obtenir(appareil)); }, LeveCode("stockage_securise"));
    EXPECT_TRUE(appareil.store.valeurs.empty());
}

// "deja-la" fits neither form, yet it comes back unchanged: a stored value that is not empty is
// neither checked nor remade.
TEST_P(ValeurFaiteUneFois, uneValeurStockeeEstRendueTelleQuelle)
{
    AppareilMemoire appareil;
    appareil.store.valeurs = {{cle(), QStringLiteral("deja-la")}};

    EXPECT_EQ(resultat(obtenir(appareil)), QStringLiteral("deja-la"));
    EXPECT_EQ(appareil.store.valeurs, (Valeurs{{cle(), QStringLiteral("deja-la")}}));
}

// The second form is that of a version 4 UUID in lower case: the third group starts with 4 and the
// fourth with 8, 9, a or b. The lambda names each test after its value, so nom must hold only
// characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Secrets, ValeurFaiteUneFois,
    testing::Values(ValeurFaite{"cleBaseHex", "db_key_hex", &Secrets::cleBaseHex, "[0-9a-f]{64}"},
                    ValeurFaite{"appareilUuid", "appareil_uuid", &Secrets::appareilUuid,
                                "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"}),
    [](const auto &info) { return std::string(info.param.nom); });

// Replacing a stored key would make every company database unreadable: a key
// of the wrong form is kept, for the opening of the database to refuse.
TEST(Secrets, uneCleStockeeNEstJamaisRemplacee)
{
    const struct
    {
        const char *nom;
        QString stockee;
        // In these cases the length alone decides: 63 and 65 characters give false, while 64 give
        // true even in capitals or with a "g" among the digits.
        bool aUneCle;
    } cas[] = {
        {"63 caracteres", cle64(u'a').left(63), false},
        {"65 caracteres", cle64(u'a') + u'a', false},
        {"majuscules", cle64(u'A'), true},
        {"chiffre non hexadecimal", cle64(u'0').replace(10, 1, u'g'), true},
        {"bonne forme", cle64(u'7'), true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        AppareilMemoire appareil;
        appareil.store.valeurs = {{QStringLiteral("db_key_hex"), c.stockee}};

        EXPECT_EQ(resultat(appareil.secrets.aUneCleBase()), c.aUneCle);
        // Asking for the key returns the stored text even where aUneCleBase has just said false;
        // making a new one here would lose the old.
        EXPECT_EQ(resultat(appareil.secrets.cleBaseHex()), c.stockee);
        EXPECT_EQ(appareil.store.valeurs, (Valeurs{{QStringLiteral("db_key_hex"), c.stockee}}));
    }
}

TEST(Secrets, sansCleStockeeAucuneCleNEstDeclaree)
{
    AppareilMemoire appareil;
    // Asking whether there is a key must not create one, unlike cleBaseHex, so the store has to
    // stay empty.
    EXPECT_FALSE(resultat(appareil.secrets.aUneCleBase()));
    EXPECT_TRUE(appareil.store.valeurs.empty());
}

// One value under each key that the tests of this suite use. The identifier and the database key
// have their proper form, so the device looks like one in full use.
Valeurs toutesLesValeurs()
{
    return {
        {QStringLiteral("api_token"), QStringLiteral("jeton")},
        {QStringLiteral("appareil_uuid"), QStringLiteral("5f0c3a1e-2b7d-4c8e-9a61-0d2f4b6e8a13")},
        {QStringLiteral("db_key_hex"), cle64(u'c')},
        {QStringLiteral("devise_affichage"), QStringLiteral("EUR")},
        {QStringLiteral("empreinte_token"), QStringLiteral("empreinte")},
        {QStringLiteral("langue"), QStringLiteral("en")},
        {QStringLiteral("societe_code"), QStringLiteral("SOC1")},
    };
}

TEST(Secrets, toutOublierGardeLAppareilLaLangueEtLaDevise)
{
    AppareilMemoire appareil;
    appareil.store.valeurs = toutesLesValeurs();
    const QString avant = resultat(appareil.secrets.appareilUuid());

    resultat(appareil.secrets.toutOublier());

    // ElementsAre compares in order, and a std::map iterates by sorted key, so the pairs must be
    // listed alphabetically.
    EXPECT_THAT(appareil.store.valeurs,
                ElementsAre(Pair(QStringLiteral("appareil_uuid"), avant), Pair(QStringLiteral("devise_affichage"), QStringLiteral("EUR")),
                            Pair(QStringLiteral("langue"), QStringLiteral("en"))));
    // The same identifier again, read from the store and not made anew.
    EXPECT_EQ(resultat(appareil.secrets.appareilUuid()), avant);
    EXPECT_FALSE(resultat(appareil.secrets.aUneCleBase()));
}

// The deletions run in their order and a failure stops them: the keys before
// the failing one are gone, it and the following ones stay.
TEST(Secrets, toutOublierSArreteALaPremiereSuppressionEnEchec)
{
    const struct
    {
        const char *enPanne;
        // Each list is the previous one plus the key that failed there, which spells out the order
        // of deletion. With "societe_code" failing, "api_token" and "db_key_hex" are gone while
        // "societe_code" and "empreinte_token" remain.
        QStringList effacees;
    } cas[] = {
        {"api_token", {}},
        {"db_key_hex", {"api_token"}},
        {"societe_code", {"api_token", "db_key_hex"}},
        {"empreinte_token", {"api_token", "db_key_hex", "societe_code"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.enPanne);
        AppareilMemoire appareil;
        appareil.store.valeurs = toutesLesValeurs();
        appareil.store.suppressionsEnPanne = {QString::fromLatin1(c.enPanne)};

        EXPECT_THAT([&] { resultat(appareil.secrets.toutOublier()); }, LeveCode("stockage_securise"));

        // Starting from the full set and removing only the expected keys also checks that the
        // identifier, the language and the currency are untouched after a failure.
        Valeurs attendues = toutesLesValeurs();
        for (const auto &cle : c.effacees)
            attendues.erase(cle);
        EXPECT_EQ(appareil.store.valeurs, attendues);
    }
}

} // namespace
