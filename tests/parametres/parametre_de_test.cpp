/*
 * Checks how parametreDe picks a setting's value: the stored row if its JSON has the type asked
 * for, else the catalogue's default under the same condition, else the fallback passed by the
 * caller. One table of cases drives three small readers, for text, integer and boolean, over one
 * database that is cleaned before each case. A last test writes between two reads to show that the
 * new value is seen at once.
 */
#include "tests/parametres/essai_parametres.h"

#include "data/app_database.h"
#include "tests/support/impression.h"
#include "data/parametres/parametre_de.h"

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// Each reader's value as JSON, so that one table holds all three types.
Json largeur(AppDatabase &db)
{
    return parametreDe<QString>(db, QStringLiteral("ticket_largeur_mm"), QStringLiteral("80")).toStdString();
}
Json copies(AppDatabase &db)
{
    return parametreDe<qint64>(db, QStringLiteral("ticket_copies"), 1);
}
Json bloque(AppDatabase &db)
{
    return parametreDe<bool>(db, QStringLiteral("caisse_bloque_stock_insuffisant"), true);
}

struct CasLecture
{
    const char *nom;
    std::function<Json(AppDatabase &)> lire;
    // The stored valeur text of the key read, none for no row.
    std::optional<QString> stocke;
    // The catalogue entry's text, none for no entry.
    std::optional<QString> catalogue;
    // Compared as JSON, so the kind counts as well as the content: the text "58" doesn't equal the
    // number 58.
    Json attendu;
};

class LectureParametre : public EssaiParametres
{
};

TEST_F(LectureParametre, valeurStockeeSiDuBonTypeSinonDefautDuCatalogueSinonCeluiDuLecteur)
{
    // The stored number 58 read as text falls to the catalogue's 72; with no catalogue it falls to
    // the reader's 80. A default of 3.0 is refused for an integer even though it has no fraction,
    // and the reader's 1 is returned.
    const CasLecture cas[] = {
        {"sans ligne ni catalogue : le texte du lecteur", largeur, {}, {}, "80"},
        {"sans ligne ni catalogue : l'entier du lecteur", copies, {}, {}, 1},
        {"sans ligne ni catalogue : le booleen du lecteur", bloque, {}, {}, true},
        {"le texte 58 stocke", largeur, QStringLiteral(R"("58")"), {}, "58"},
        {"le nombre 58 n'est pas un texte : defaut du catalogue", largeur, QStringLiteral("58"),
         QStringLiteral(R"({"ticket_largeur_mm": {"type": "text", "defaut": "72"}})"), "72"},
        {"le nombre 58 sans catalogue : defaut du lecteur", largeur, QStringLiteral("58"), {}, "80"},
        {"1 n'est pas un booléen : defaut du catalogue", bloque, QStringLiteral("1"),
         QStringLiteral(R"({"caisse_bloque_stock_insuffisant": {"type": "bool", "defaut": false}})"), false},
        {"1 n'est pas un booléen, sans catalogue", bloque, QStringLiteral("1"), {}, true},
        {"false stocke l'emporte sur les defauts", bloque, QStringLiteral("false"),
         QStringLiteral(R"({"caisse_bloque_stock_insuffisant": {"type": "bool", "defaut": true}})"), false},
        {"2 stocke", copies, QStringLiteral("2"), {}, 2},
        {"2.0 n'est pas un entier : defaut du catalogue", copies, QStringLiteral("2.0"),
         QStringLiteral(R"({"ticket_copies": {"type": "int", "defaut": 3}})"), 3},
        {"defaut du catalogue du mauvais type", copies, {},
         QStringLiteral(R"({"ticket_copies": {"type": "int", "defaut": "3"}})"), 1},
        {"defaut du catalogue reel", copies, {}, QStringLiteral(R"({"ticket_copies": {"type": "int", "defaut": 3.0}})"),
         1},
        {"entier au-dela de 64 bits", copies, QStringLiteral("18446744073709551615"), {}, 1},
        {"valeur stockee illisible : defaut du catalogue", copies, QStringLiteral("{oups"),
         QStringLiteral(R"({"ticket_copies": {"type": "int", "defaut": 4}})"), 4},
        {"catalogue illisible", copies, {}, QStringLiteral("{oups"), 1},
        {"catalogue qui n'est pas un objet", copies, {}, QStringLiteral("[1, 2]"), 1},
        {"definition qui n'est pas un objet", copies, {}, QStringLiteral(R"({"ticket_copies": 4})"), 1},
        {"definition sans defaut", largeur, {}, QStringLiteral(R"({"ticket_largeur_mm": {"type": "text"}})"), "80"},
        {"defaut d'une autre cle", largeur, {}, QStringLiteral(R"({"autre": {"type": "text", "defaut": "58"}})"),
         "80"},
        {"defaut du catalogue sans ligne", largeur, {},
         QStringLiteral(R"({"ticket_largeur_mm": {"type": "text", "defaut": "58"}})"), "58"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share the fixture's database, so a row or catalogue left by the case before
        // would be read where this one expects none.
        base().supprimerTout(base().parametresLocaux());
        base().effacerEtats(QStringLiteral("parametres_catalogue"));
        if (c.stocke) {
            // A case doesn't name the key its reader uses, so the text goes under all three; the
            // two rows that aren't read have no effect on the result.
            for (const char *cle : {"ticket_largeur_mm", "ticket_copies", "caisse_bloque_stock_insuffisant"})
                stocker(QString::fromLatin1(cle), *c.stocke);
        }
        if (c.catalogue)
            catalogue(*c.catalogue);
        EXPECT_EQ(c.lire(base()), c.attendu);
    }
}

TEST_F(LectureParametre, uneNouvelleValeurEstLueDesLaLectureSuivante)
{
    // This first read finds no row and no catalogue and gives the fallback 1; were that answer
    // kept between calls, the second read wouldn't give 3.
    EXPECT_EQ(copies(base()), 1);
    stocker(QStringLiteral("ticket_copies"), QStringLiteral("3"));
    EXPECT_EQ(copies(base()), 3);
}

} // namespace
