/*
 * Checks, without a database, how ParametreDef turns a catalogue entry into a definition and how
 * that definition judges a value. The first table covers depuisJson, which replaces a missing or
 * ill-typed member by a default rather than fail. The second feeds its result to valider, which
 * returns nothing for an accepted value and a message for a refused one, so it also relies on the
 * bounds and options being read correctly.
 */
#include "tests/support/impression.h"
#include "data/parametres/parametre_def.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using Json = nlohmann::ordered_json;
using Options = ParametreDef::Options;

struct CasDefinition
{
    const char *nom;
    Json definition;
    QString type;
    // Null when the entry gives no default. Any JSON kind is kept as it stands, even the array [1,
    // 2], unlike the other members.
    Json defaut;
    QString groupe;
    // Falls back to the key itself, which is why ticket_copies comes back as the label in cases
    // that give none.
    QString libelle;
    std::optional<QString> aide;
    std::optional<qint64> minimum;
    std::optional<qint64> maximum;
    // No value when the member is absent or isn't an object, but an empty list when the object is
    // empty: the two are told apart.
    std::optional<Options> options;
};

TEST(DefinitionParametre, chaqueMembreAbsentOuDUneAutreSorteDonneSonDefaut)
{
    // Bounds outside the signed 64-bit range are brought to its nearest end: -1e30 gives plusPetit
    // and 18446744073709551615 gives plusGrand. Real bounds inside it lose their fraction toward
    // zero, so -2.7 gives -2, not -3.
    constexpr qint64 plusGrand = std::numeric_limits<qint64>::max();
    constexpr qint64 plusPetit = std::numeric_limits<qint64>::min();
    const CasDefinition cas[] = {
        {"le type seul", {{"type", "bool"}}, "bool", nullptr, "Général", "ticket_copies", {}, {}, {}, {}},
        {"tout donne",
         {{"type", "int"},
          {"defaut", 1},
          {"groupe", "Ticket"},
          {"libelle", "Copies du ticket"},
          {"aide", "Nombre de tickets imprimes"},
          {"min", 1},
          {"max", 5}},
         "int", 1, "Ticket", "Copies du ticket", "Nombre de tickets imprimes", 1, 5, {}},
        {"bornes reelles coupees a leur partie entiere",
         {{"type", "int"}, {"min", -2.7}, {"max", 3.9}}, "int", nullptr, "Général", "ticket_copies", {}, -2, 3, {}},
        {"bornes au-dela de 64 bits",
         {{"type", "int"}, {"min", -1e30}, {"max", 18446744073709551615ull}}, "int", nullptr, "Général",
         "ticket_copies", {}, plusPetit, plusGrand, {}},
        {"options dans l'ordre du catalogue, libelles en texte",
         {{"type", "choix"}, {"options", {{"80", "80 mm"}, {"58", 58}, {"vide", nullptr}}}},
         "choix", nullptr, "Général", "ticket_copies", {}, {}, {},
         Options{{"80", "80 mm"}, {"58", "58"}, {"vide", ""}}},
        {"options vides", {{"type", "choix"}, {"options", Json::object()}}, "choix", nullptr, "Général",
         "ticket_copies", {}, {}, {}, Options{}},
        {"membres d'une autre sorte",
         {{"type", "choix"},
          {"defaut", {1, 2}},
          {"groupe", 3},
          {"libelle", nullptr},
          {"aide", false},
          {"min", "1"},
          {"max", true},
          {"options", {"58", "80"}}},
         "choix", {1, 2}, "Général", "ticket_copies", {}, {}, {}, {}},
        {"type absent", {{"defaut", "x"}}, "", "x", "Général", "ticket_copies", {}, {}, {}, {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const ParametreDef d = ParametreDef::depuisJson(QStringLiteral("ticket_copies"), c.definition);
        EXPECT_EQ(d.cle, QStringLiteral("ticket_copies"));
        EXPECT_EQ(d.type, c.type);
        EXPECT_EQ(d.defaut, c.defaut);
        EXPECT_EQ(d.groupe, c.groupe);
        EXPECT_EQ(d.libelle, c.libelle);
        EXPECT_EQ(d.aide, c.aide);
        EXPECT_EQ(d.minimum, c.minimum);
        EXPECT_EQ(d.maximum, c.maximum);
        EXPECT_EQ(d.options, c.options);
    }
}

struct CasValidation
{
    const char *nom;
    Json definition;
    Json valeur;
    // The refusal's message, none when the value fits.
    std::optional<QString> refus;
};

TEST(DefinitionParametre, uneValeurQuiNeConvientPasAuTypeEstRefuseeAvecSaRaison)
{
    const QString ouiNon = QStringLiteral("Valeur oui/non attendue.");
    // The message is built from the definition's own bounds, a missing one being shown as a dash:
    // with a maximum of 5 alone it reads "entre - et 5".
    const QString entre1et5 = QStringLiteral("Nombre entier attendu entre 1 et 5.");
    const QString choix = QStringLiteral("Choix invalide.");
    const QString texte = QStringLiteral("Texte attendu (255 caractères maximum).");
    const Json oui = {{"type", "bool"}};
    const Json de1a5 = {{"type", "int"}, {"min", 1}, {"max", 5}};
    const Json jusqua5 = {{"type", "int"}, {"max", 5}};
    const Json libre = {{"type", "int"}};
    const Json largeurs = {{"type", "choix"}, {"options", {{"58", "58 mm"}, {"80", "80 mm"}}}};
    // A choice without options refuses even the text "58", which largeurs accepts.
    const Json sansOptions = {{"type", "choix"}};
    const Json titre = {{"type", "text"}};
    // Any other type word takes the text rule: "rouge" passes and true gets the text message.
    const Json autreMot = {{"type", "couleur"}};
    const std::string e = "\xC3\xA9";         // é: two bytes, one character
    const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units, one character
    // The std::string constructor repeats a single byte, so characters of several bytes need this.
    // The length limit counts whole characters: 255 emojis make 510 UTF-16 units and 1020 bytes
    // and still pass, while 256 are refused.
    const auto fois = [](const std::string &motif, int n) {
        std::string resultat;
        for (int i = 0; i < n; ++i)
            resultat += motif;
        return resultat;
    };
    const CasValidation cas[] = {
        {"true", oui, true, {}},
        {"false", oui, false, {}},
        {"1 n'est pas un booléen", oui, 1, ouiNon},
        {"le texte true", oui, "true", ouiNon},
        {"null", oui, nullptr, ouiNon},
        {"le minimum", de1a5, 1, {}},
        {"le maximum", de1a5, 5, {}},
        {"sous le minimum", de1a5, 0, entre1et5},
        {"au-dessus du maximum", de1a5, 6, entre1et5},
        {"le reel 3.0", de1a5, 3.0, entre1et5},
        {"le texte 3", de1a5, "3", entre1et5},
        {"sans minimum, tres bas", jusqua5, -1000, {}},
        {"sans minimum, trop haut", jusqua5, 6, QStringLiteral("Nombre entier attendu entre - et 5.")},
        {"sans bornes", libre, 123456789, {}},
        {"sans bornes, pas un nombre", libre, true, QStringLiteral("Nombre entier attendu entre - et -.")},
        {"au-dela de 64 bits", libre, 18446744073709551615ull, QStringLiteral("Nombre entier attendu entre - et -.")},
        {"le texte 58 est une option", largeurs, "58", {}},
        {"le nombre 58 n'en est pas une", largeurs, 58, choix},
        {"un libelle n'est pas une option", largeurs, "58 mm", choix},
        {"sans options", sansOptions, "58", choix},
        {"255 caracteres", titre, std::string(255, 'a'), {}},
        {"256 caracteres", titre, std::string(256, 'a'), texte},
        {"255 caracteres accentues", titre, fois(e, 255), {}},
        {"255 emojis", titre, fois(emoji, 255), {}},
        {"256 emojis", titre, fois(emoji, 256), texte},
        {"texte vide", titre, "", {}},
        {"un nombre n'est pas un texte", titre, 58, texte},
        {"null n'est pas un texte", titre, nullptr, texte},
        {"tout autre type est du texte", autreMot, "rouge", {}},
        {"tout autre type refuse un booléen", autreMot, true, texte},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The optional is compared whole: an accepted value must give no message at all, not an
        // empty one.
        EXPECT_EQ(ParametreDef::depuisJson(QStringLiteral("p"), c.definition).valider(c.valeur), c.refus);
    }
}

} // namespace
