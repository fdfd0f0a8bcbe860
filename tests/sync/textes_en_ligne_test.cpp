/*
 * Checks the texts shown by the online screens: amounts, quantities, short dates, error messages
 * and the outcome of an action, plus the filter that lets an identifier into a URL path. Most
 * tests walk a table of inputs and expected texts, with a trace naming the row that fails. Groups
 * of digits and the currency are set apart by U+202F, the narrow no-break space, written as an
 * escape because it looks like an ordinary space.
 */
#include "socle/base/api_exception.h"
#include "gestion/gestion_exception.h"
#include "domain/monnaie.h"
#include "sync/resultat_inconnu_exception.h"
#include "sync/segment_uuid.h"
#include "sync/textes_en_ligne.h"
#include "tests/support/fuseau_paris.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

TEST(TextesEnLigne, unMontantSuitLesDecimalesDeLaMonnaieEtGroupeParTrois)
{
    const Monnaie franc = Monnaie::parDefaut();
    const Monnaie euro(QStringLiteral("€"), 2, QStringLiteral("EUR"));
    struct Cas
    {
        const char *nom;
        Json valeur;
        // A reference to franc or euro above, which outlive the table.
        const Monnaie &monnaie;
        const char *texte;
    };
    // As money, with its currency, grouped as every other amount of the program.
    const Cas cas[] = {
        {"zero", 0, franc, "0\u202FFCFA"},
        {"trois chiffres", 999, franc, "999\u202FFCFA"},
        {"un groupe", 150000, franc, "150\u202F000\u202FFCFA"},
        {"sept chiffres", 1234567.4, franc, "1\u202F234\u202F567\u202FFCFA"},
        {"demi arrondi vers le haut", 2.5, franc, "3\u202FFCFA"},
        {"demi negatif loin de zero", -0.5, franc, "-1\u202FFCFA"},
        {"decimales", 12345.4, franc, "12\u202F345\u202FFCFA"},
        {"negatif", -12345.6, franc, "-12\u202F346\u202FFCFA"},
        // Rounds to zero: no minus sign before it.
        {"negatif proche de zero", -0.4, franc, "0\u202FFCFA"},
        {"centimes gardes", 1234.5, euro, "1\u202F234,50\u202F€"},
        {"centimes negatifs", -0.05, euro, "-0,05\u202F€"},
        {"entier en euros", 150000, euro, "150\u202F000,00\u202F€"},
        {"texte numerique", "98.5", euro, "98,50\u202F€"},
        {"absent", Json(), euro, "0,00\u202F€"},
    };
    // Halves go away from zero: 2.5 gives 3 and -0.5 gives -1. The number of decimals comes from
    // the currency, so 1234.5 keeps its cents in euros while 12345.4 francs becomes 12345. An
    // absent value reads as zero.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(montant(c.valeur, c.monnaie), QString::fromUtf8(c.texte));
    }
}

TEST(TextesEnLigne, uneQuantiteGardeTroisDecimalesAuPlusSansZeroFinal)
{
    struct Cas
    {
        double nombre;
        const char *texte;
    };
    const Cas cas[] = {
        {2.5, "2,5"}, {3, "3"}, {0.125, "0,125"}, {10, "10"}, {0, "0"}, {100.1004, "100,1"}, {-1.25, "-1,25"},
        {-0.0001, "0"}, {1500, "1\u202F500"},
    };
    // The number is rounded to three decimals, then loses its final zeros: 100.1004 becomes
    // 100,100, then 100,1. As with amounts, -0.0001 rounds to zero and drops its sign.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(quantite(c.nombre), QString::fromUtf8(c.texte));
    }
}

TEST_F(FuseauParis, uneDateCourteEstLeJourLocal)
{
    struct Cas
    {
        const char *nom;
        const char *texte;
        const char *jour;
    };
    const Cas cas[] = {
        {"vide", "", ""},
        {"illisible", "bientot", ""},
        {"jour impossible", "2026-02-30", ""},
        {"date seule", "2026-03-05", "05/03/2026"},
        {"heure locale", "2026-03-05T10:00:00", "05/03/2026"},
        {"espace avant l'heure", "2026-03-05 10:00:00", "05/03/2026"},
        {"UTC tard le soir, lendemain a Paris", "2026-03-05T23:30:00Z", "06/03/2026"},
        {"decalage de l'est, veille a Paris", "2026-03-05T00:30:00+03:00", "04/03/2026"},
        {"microsecondes", "2026-03-05T10:00:00.123456Z", "05/03/2026"},
    };
    // In March Paris is still at UTC+1: 23:30Z on the 5th is 00:30 on the 6th, and 00:30 at +03:00
    // is 21:30Z, so 22:30 in Paris on the 4th. A text without an offset is already local time.
    // What cannot be read as a date gives an empty text, not an error.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(dateCourte(QString::fromUtf8(c.texte)), QString::fromUtf8(c.jour));
    }
    EXPECT_EQ(dateCourte(QDateTime()), QString());
}

TEST(SegmentUuid, seulUnUuidCanoniqueEntreDansUnChemin)
{
    // The identifier comes back as it was given, capitals included.
    for (const char *uuid : {"5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "5A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"})
        EXPECT_EQ(segmentUuid(QString::fromLatin1(uuid)), QString::fromLatin1(uuid));

    // A slash, a question mark or an escaped %2F could lead the request to another path or add a
    // query. The final newline has its own row because a pattern ending in $ can match just before
    // it. Braces and missing hyphens are refused too, though QUuid itself can read a uuid in
    // braces.
    for (const char *identifiant :
         {"", "r-1", "../../sync/push", "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d/../../sync/push",
          "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d?statut=x", "{5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}",
          "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d\n", "5a1b2c3d%2F4e5f-4a6b-8c7d-9e0f1a2b3c4d",
          "5a1b2c3d4e5f4a6b8c7d9e0f1a2b3c4d"}) {
        SCOPED_TRACE(identifiant);
        EXPECT_THAT([&] { segmentUuid(QString::fromLatin1(identifiant)); },
                    testing::ThrowsMessage<OrvantisException>(testing::HasSubstr("Rien n'a été envoyé.")));
    }
}

TEST(TextesEnLigne, lEchecDUnAppelDitQuIlFautLaConnexionSeulementQuandElleManque)
{
    struct Cas
    {
        const char *nom;
        // An exception_ptr lets one table carry errors of unrelated types.
        std::exception_ptr erreur;
        const char *texte;
    };
    const Cas cas[] = {
        {"reseau", std::make_exception_ptr(ApiException::injoignable()),
         "Une connexion Internet est nécessaire pour cet écran."},
        {"refus du serveur", std::make_exception_ptr(ApiException(403, QStringLiteral("Acces refuse."))),
         "Acces refuse."},
        {"refus du poste",
         std::make_exception_ptr(GestionException(QStringLiteral("droit_insuffisant"), QStringLiteral("Interdit."))),
         "Interdit."},
        {"inattendu", std::make_exception_ptr(std::runtime_error("x")), "Une erreur inattendue est survenue."},
        {"reponse perdue", std::make_exception_ptr(ResultatInconnuException()),
         "Résultat inconnu : la réponse du serveur n'est pas arrivée. Vérifiez avant de réessayer."},
    };
    // ApiException and GestionException show their own message, but the "x" of the runtime_error
    // must not reach the user: a general sentence replaces it.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(messageEnLigne(c.erreur), QString::fromUtf8(c.texte));
    }
}

TEST(TextesEnLigne, uneReponseMiseEnFileLeDitAuLieuDuSucces)
{
    const QString succes = QStringLiteral("Correction approuvée.");
    EXPECT_EQ(messageAction(Json{{"ok", true}, {"en_attente", true}}, succes),
              QStringLiteral("Enregistré : sera envoyé dès le retour de la connexion."));
    // Without en_attente, or with it false, the caller's own success text is returned; the last
    // answer shows that "ok" is not needed for that.
    EXPECT_EQ(messageAction(Json{{"ok", true}}, succes), succes);
    EXPECT_EQ(messageAction(Json{{"en_attente", false}}, succes), succes);
}
