#include "src/services/api_exception.h"
#include "gestion/gestion_exception.h"
#include "sync/textes_en_ligne.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

TEST(TextesEnLigne, unMontantEstArrondiALUniteEtGroupeParTrois)
{
    struct Cas
    {
        const char *nom;
        double nombre;
        const char *texte;
    };
    const Cas cas[] = {
        {"zero", 0, "0"},
        {"trois chiffres", 999, "999"},
        {"un groupe", 150000, "150 000"},
        {"sept chiffres", 1234567, "1 234 567"},
        {"demi arrondi vers le haut", 2.5, "3"},
        {"decimales", 12345.4, "12 345"},
        {"negatif", -12345.6, "-12 346"},
        // Rounds to zero: no minus sign before it.
        {"negatif proche de zero", -0.4, "0"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(montant(c.nombre), QString::fromUtf8(c.texte));
    }
}

TEST(TextesEnLigne, lEchecDUnAppelDitQuIlFautLaConnexionSeulementQuandElleManque)
{
    struct Cas
    {
        const char *nom;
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
    };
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
    EXPECT_EQ(messageAction(Json{{"ok", true}}, succes), succes);
    EXPECT_EQ(messageAction(Json{{"en_attente", false}}, succes), succes);
}
