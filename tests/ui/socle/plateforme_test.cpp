#include "app/plateforme.h"

#include <gmock/gmock.h>

namespace {

TEST(Plateforme, UneAdresseQuiNEstPasHttpNOuvreRien)
{
    struct Cas
    {
        const char *nom;
        QString adresse;
    };
    for (const auto &c : std::vector<Cas>{
             {"ftp", QStringLiteral("ftp://orvantis.app/paquet.zip")},
             {"https sans hote", QStringLiteral("https://")},
             {"pas une adresse", QStringLiteral("ceci n'est pas une adresse")},
             {"vide", QStringLiteral("   ")},
             {"fichier local", QStringLiteral("file:///C:/Windows/System32/calc.exe")},
         }) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(Plateforme::ouvrirUrl(c.adresse));
    }
}

} // namespace
