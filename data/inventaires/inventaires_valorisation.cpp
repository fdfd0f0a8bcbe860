/*
 * Computes the money side of a stock count in whole numbers, through the CalculMonnaie helpers.
 * Counting a line stores its rounded amounts, totaliser later adds those stored amounts without
 * valuing the lines again, and validation turns the totals into the closing row.
 */
#include "data/inventaires/inventaires_valorisation.h"

#include "data/donnees_exception.h"
#include "domain/calcul_monnaie.h"

namespace {

constexpr qint64 diviseurValeur = 10'000'000;

} // namespace

InventairesValorisation::Ecarts InventairesValorisation::valoriser(qint64 quantiteStockMilli,
                                                                   qint64 quantiteInventaireMilli, qint64 cmupDix)
{
    const QString quoi = QStringLiteral("la valeur de la ligne d'inventaire");
    // With 10 000 in stock, 8 500 counted and a cost of 20 000, the gap is -1 500 × 20 000 ÷ 10^7
    // = -3 and the value 8 500 × 20 000 ÷ 10^7 = 17. Rounding away from zero gives a shortage and
    // a surplus of the same size the same magnitude: -2.5 becomes -3 as 2.5 becomes 3.
    const qint64 ecart = CalculMonnaie::diviserLoinDeZero(
        CalculMonnaie::produit(CalculMonnaie::difference(quantiteInventaireMilli, quantiteStockMilli, quoi),
                                    cmupDix, quoi),
        diviseurValeur);
    Ecarts ecarts;
    // The quantities choose the side, and an exact count leaves both gaps at zero.
    if (quantiteInventaireMilli > quantiteStockMilli)
        ecarts.ecartPositifMineur = ecart;
    else if (quantiteInventaireMilli < quantiteStockMilli)
        ecarts.ecartNegatifMineur = ecart;
    ecarts.montantMineur = CalculMonnaie::diviserVersLeHaut(
        CalculMonnaie::produit(quantiteInventaireMilli, cmupDix, quoi), diviseurValeur);
    return ecarts;
}

InventaireDetailsLocauxCompanion InventairesValorisation::comptage(const InventaireDetailLocal &ligne,
                                                                   qint64 quantiteInventaireMilli)
{
    // Zero is accepted: it records that nothing was found. valoriser has no such check of its own.
    if (quantiteInventaireMilli < 0)
        throw DonneesException(QStringLiteral("donnees_invalides"),
                               QStringLiteral("La quantité comptée ne peut pas être négative."));
    const Ecarts ecarts = valoriser(ligne.quantiteStockMilli(), quantiteInventaireMilli, ligne.cmupDix());
    return {.quantiteInventaireMilli = quantiteInventaireMilli,
            .ecartPositifMineur = ecarts.ecartPositifMineur,
            .ecartNegatifMineur = ecarts.ecartNegatifMineur,
            .montantMineur = ecarts.montantMineur,
            .commentaire = ligne.commentaire()};
}

InventairesValorisation::Totaux InventairesValorisation::totaliser(const std::vector<InventaireDetailLocal> &lignes)
{
    const QString quoi = QStringLiteral("le total de l'inventaire");
    Totaux totaux;
    for (const auto &ligne : lignes) {
        // This tests for the presence of a count, not its value: a line counted at zero still adds
        // its gap and is included in lignesComptees.
        if (!ligne.quantiteInventaireMilli())
            continue;
        // Adding amounts already rounded keeps the total equal to the sum of its lines: two lines
        // worth 2.5 each give 3 + 3 = 6, not 5.
        totaux.valeurStockMineur = CalculMonnaie::somme(totaux.valeurStockMineur, ligne.montantMineur(), quoi);
        totaux.valeurEcartPositifMineur =
            CalculMonnaie::somme(totaux.valeurEcartPositifMineur, ligne.ecartPositifMineur(), quoi);
        totaux.valeurEcartNegatifMineur =
            CalculMonnaie::somme(totaux.valeurEcartNegatifMineur, ligne.ecartNegatifMineur(), quoi);
        ++totaux.lignesComptees;
    }
    return totaux;
}

InventairesLocauxCompanion InventairesValorisation::validation(const Totaux &totaux)
{
    // The number of lines decides, not the amounts, since a real count can total zero.
    if (totaux.lignesComptees == 0)
        throw DonneesException(QStringLiteral("donnees_invalides"),
                               QStringLiteral("Aucune ligne n'est comptée : l'inventaire ne peut pas être validé."));
    return {.statut = QString(valide),
            .valeurStockMineur = totaux.valeurStockMineur,
            .valeurEcartPositifMineur = totaux.valeurEcartPositifMineur,
            .valeurEcartNegatifMineur = totaux.valeurEcartNegatifMineur};
}
