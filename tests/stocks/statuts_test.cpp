#include "data/tables/achats_commandes.h"
#include "data/tables/inventaires.h"

#include <gtest/gtest.h>

// Each status writes the word the server sends and reads back from it; a
// word this build does not know reads as none, never as a known status.
TEST(StatutsStock, chaqueStatutSEcritDuMotStockeEtSeRelit)
{
    const std::pair<CommandeLocaleStatut, const char *> commandes[] = {
        {CommandeLocaleStatut::encours, "encours"},
        {CommandeLocaleStatut::valide, "valide"},
        {CommandeLocaleStatut::encoursbl, "encoursbl"},
        {CommandeLocaleStatut::livree, "livree"},
    };
    for (const auto &[statut, mot] : commandes) {
        SCOPED_TRACE(mot);
        EXPECT_EQ(texteDe(statut), QLatin1String(mot));
        EXPECT_EQ(lireCommandeLocaleStatut(QString::fromLatin1(mot)), statut);
    }
    const std::pair<InventaireLocalStatut, const char *> inventaires[] = {
        {InventaireLocalStatut::encours, "encours"},
        {InventaireLocalStatut::valide, "valide"},
    };
    for (const auto &[statut, mot] : inventaires) {
        SCOPED_TRACE(mot);
        EXPECT_EQ(texteDe(statut), QLatin1String(mot));
        EXPECT_EQ(lireInventaireLocalStatut(QString::fromLatin1(mot)), statut);
    }
    for (const char *inconnu : {"", "Valide", "annuler", "valide "}) {
        SCOPED_TRACE(inconnu);
        EXPECT_EQ(lireCommandeLocaleStatut(QString::fromLatin1(inconnu)), std::nullopt);
        EXPECT_EQ(lireInventaireLocalStatut(QString::fromLatin1(inconnu)), std::nullopt);
    }
}
