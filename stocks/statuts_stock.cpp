/*
 * Converts order and inventory statuses between enum values and stored words, using one word table
 * per enum. Position is the link: an enum value's number indexes its table, and reading returns
 * the index at which the word was found.
 */
#include "stocks/statuts_stock.h"

#include "data/achats/achats_commandes.h"

#include <QLatin1String>

#include <array>

namespace {

// Keep the same order as CommandeLocaleStatut: encoursbl is value 2 and must stay third here, or
// both directions would mistranslate.
constexpr std::array<QLatin1String, 4> motsCommande{AchatsCommandes::encours, AchatsCommandes::valide,
                                                    AchatsCommandes::encoursbl, AchatsCommandes::livree};
constexpr std::array<QLatin1String, 2> motsInventaire{QLatin1String("encours"), QLatin1String("valide")};

template <typename Statut, size_t N>
std::optional<Statut> lire(const std::array<QLatin1String, N> &mots, QStringView texte)
{
    for (size_t i = 0; i < N; ++i) {
        if (texte == mots[i])
            return Statut(i);
    }
    return std::nullopt;
}

} // namespace

QString texteDe(CommandeLocaleStatut valeur)
{
    return motsCommande[size_t(valeur)];
}

QString texteDe(InventaireLocalStatut valeur)
{
    return motsInventaire[size_t(valeur)];
}

std::optional<CommandeLocaleStatut> lireCommandeLocaleStatut(QStringView texte)
{
    return lire<CommandeLocaleStatut>(motsCommande, texte);
}

std::optional<InventaireLocalStatut> lireInventaireLocalStatut(QStringView texte)
{
    return lire<InventaireLocalStatut>(motsInventaire, texte);
}
