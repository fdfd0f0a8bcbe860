/*
 * Checks the French to English translation, first against a reference file of rows and then
 * against the separate table of the screens' texts. The chosen language lives in the single Langue
 * instance, so it outlasts a test: choisir sets it, and the fixture puts French back afterwards.
 * The reference rows are read from disk, compared with the whole table, then passed one by one
 * through tr in both languages. Placeholders are checked apart, through a table of cases that
 * choose their own language.
 */
#include "socle/base/traduction.h"

#include "tests/support/appareil_memoire.h"
#include "tests/support/impression.h"
#include "socle/base/langue.h"
#include "tests/core/suivi_tache.h"

#include <QFile>
#include <QRegularExpression>

#include <gmock/gmock.h>

namespace {

// The change of language must end without an event loop, since resultat throws when the task still
// waits. A failed ASSERT_EQ only leaves this helper: the calling test goes on, marked as failed.
void choisir(const char *code)
{
    // The choice is saved in the secrets of a device that lasts for this call only, so what
    // carries over to the next call is the Langue instance.
    AppareilMemoire appareil;
    resultat(Langue::instance().definir(QString::fromLatin1(code), appareil.secrets));
    ASSERT_EQ(Langue::instance().code(), QString::fromLatin1(code));
}

// The destructor runs after each test, also when an assertion stopped it halfway, so a test that
// ends in English does not change what the next one reads.
class TraductionEssai : public testing::Test
{
protected:
    ~TraductionEssai() override { choisir("fr"); }
};

// The reference rows, "| French | English |", each cell between double quotes
// except the English texts that hold double quotes themselves.
QList<QPair<QString, QString>> pairesAttendues()
{
    QFile fichier(QStringLiteral(TRADUCTIONS_ATTENDUES));
    if (!fichier.open(QIODevice::ReadOnly))
        throw std::runtime_error("traductions attendues introuvables");
    // Only a cell quoted at both ends loses its quotes: "Accueil" has 9 characters with them, and
    // mid(1, 7) keeps the word. The size check stops a lone quote from counting as both ends.
    const auto sansGuillemets = [](QString cellule) {
        if (cellule.size() >= 2 && cellule.startsWith(u'"') && cellule.endsWith(u'"'))
            return cellule.mid(1, cellule.size() - 2);
        return cellule;
    };
    QList<QPair<QString, QString>> paires;
    for (const QString &ligne : QString::fromUtf8(fichier.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // Two characters go at each end, the outer bars with their space. A row of 22 characters,
        // | "Accueil" | "Home" |, leaves 18, which split into two cells.
        const QStringList cellules = ligne.mid(2, ligne.size() - 4).split(QStringLiteral(" | "));
        // A bad row stops the reading instead of being skipped. This covers a text that holds " |
        // " itself, which gives three cells, and a row ending in a carriage return.
        if (!ligne.startsWith(QStringLiteral("| ")) || !ligne.endsWith(QStringLiteral(" |")) || cellules.size() != 2)
            throw std::runtime_error("ligne mal formee : " + ligne.toStdString());
        paires.append({sansGuillemets(cellules[0]), sansGuillemets(cellules[1])});
    }
    return paires;
}

TEST_F(TraductionEssai, laTableEstExactementCelleDeReference)
{
    const auto paires = pairesAttendues();
    ASSERT_EQ(paires.size(), 129);
    QHash<QString, QString> attendue;
    for (const auto &[francais, anglais] : paires)
        attendue.insert(francais, anglais);
    // Inserting an existing key in a QHash replaces its value, so a repeated French text would
    // leave fewer entries than rows.
    ASSERT_EQ(attendue.size(), paires.size()) << "a French text appears twice";

    // Comparing whole tables finds an entry too many as well as a missing or different one.
    EXPECT_EQ(traduction::tableAnglaise(), attendue);
    choisir("en");
    for (const auto &[francais, anglais] : paires)
        EXPECT_EQ(traduction::tr(francais), anglais);
    choisir("fr");
    for (const auto &[francais, anglais] : paires)
        EXPECT_EQ(traduction::tr(francais), francais);
}

TEST_F(TraductionEssai, trTraduitPuisRemplitLesMarques)
{
    const auto taux = QStringLiteral("Taux du jour : 1 {code} = {taux}");
    const traduction::Valeurs valeursTaux = {{QStringLiteral("code"), QStringLiteral("EUR")},
                                             {QStringLiteral("taux"), QStringLiteral("655,957 FCFA")}};
    // The lookup takes the exact text, placeholders included, and filling comes after it: another
    // case or a trailing space misses the table and gives the text back. Values are applied in
    // turn on the result so far, so {a} becomes {b}, then x. A placeholder without a value stays
    // as written.
    const struct
    {
        const char *nom;
        const char *langue;
        QString texte;
        traduction::Valeurs valeurs;
        QString attendu;
    } cas[] = {
        {"traduit", "en", QStringLiteral("Accueil"), {}, QStringLiteral("Home")},
        {"francais choisi", "fr", QStringLiteral("Accueil"), {}, QStringLiteral("Accueil")},
        {"absent de la table", "en", QStringLiteral("Bonjour"), {}, QStringLiteral("Bonjour")},
        {"casse differente", "en", QStringLiteral("accueil"), {}, QStringLiteral("accueil")},
        {"espace en plus", "en", QStringLiteral("Accueil "), {}, QStringLiteral("Accueil ")},
        {"taux en francais", "fr", taux, valeursTaux, QStringLiteral("Taux du jour : 1 EUR = 655,957 FCFA")},
        {"taux en anglais", "en", taux, valeursTaux, QStringLiteral("Today's rate: 1 EUR = 655,957 FCFA")},
        {"import en anglais", "en",
         QStringLiteral("Import terminé : {familles} famille(s), {categories} catégorie(s) ajoutée(s), "
                        "{ignorees} déjà présente(s)."),
         {{QStringLiteral("familles"), QStringLiteral("3")},
          {QStringLiteral("categories"), QStringLiteral("12")},
          {QStringLiteral("ignorees"), QStringLiteral("0")}},
         QStringLiteral("Import complete: 3 family(ies), 12 categor(ies) added, 0 already present.")},
        {"marque sans valeur", "en", taux, {{QStringLiteral("code"), QStringLiteral("EUR")}},
         QStringLiteral("Today's rate: 1 EUR = {taux}")},
        {"valeur sans marque", "en", QStringLiteral("Accueil"), {{QStringLiteral("code"), QStringLiteral("EUR")}},
         QStringLiteral("Home")},
        {"texte absent rempli, chaque occurrence", "en", QStringLiteral("{n} sur {n}"),
         {{QStringLiteral("n"), QStringLiteral("2")}}, QStringLiteral("2 sur 2")},
        {"dans l'ordre des valeurs", "fr", QStringLiteral("{a}"),
         {{QStringLiteral("a"), QStringLiteral("{b}")}, {QStringLiteral("b"), QStringLiteral("x")}},
         QStringLiteral("x")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        choisir(c.langue);
        EXPECT_EQ(traduction::tr(c.texte, c.valeurs), c.attendu);
    }
}

// The screens' own pairs: none repeats a reference text, each keeps the
// placeholders its French text fills.
TEST_F(TraductionEssai, lesPairesDesEcransCompletentLaReference)
{
    const auto &ecrans = traduction::tableAnglaiseEcrans();
    // With an empty table the loop below would check nothing and still pass.
    ASSERT_FALSE(ecrans.isEmpty());
    const QRegularExpression marque(QStringLiteral("\\{[a-zA-Z]+\\}"));
    // The placeholders are sorted because the two languages may place them in a different order.
    // Repeats are kept, so a placeholder used twice in French must appear twice in English.
    const auto marques = [&marque](const QString &texte) {
        QStringList trouvees;
        for (const auto &lue : marque.globalMatch(texte))
            trouvees << lue.captured();
        trouvees.sort();
        return trouvees;
    };
    for (auto paire = ecrans.begin(); paire != ecrans.end(); ++paire) {
        SCOPED_TRACE(paire.key().toStdString());
        EXPECT_FALSE(traduction::tableAnglaise().contains(paire.key()));
        EXPECT_FALSE(paire.value().isEmpty());
        EXPECT_EQ(marques(paire.value()), marques(paire.key()));
    }
    // The same tr serves these pairs too, with its filling of placeholders and its return to
    // French.
    choisir("en");
    EXPECT_EQ(traduction::tr(QStringLiteral("Corrections de clôture")), QStringLiteral("Closing corrections"));
    EXPECT_EQ(traduction::tr(QStringLiteral("Serveur : {adresse}"), {{QStringLiteral("adresse"), QStringLiteral("x")}}),
              QStringLiteral("Server: x"));
    choisir("fr");
    EXPECT_EQ(traduction::tr(QStringLiteral("Corrections de clôture")), QStringLiteral("Corrections de clôture"));
}

} // namespace
