/*
 * Takes a kitchen preparation from "encours" to "validee", then to "cloturee" or "annulee", and
 * prices what it consumes. Nothing is written here: each step checks the current status and
 * returns the partial rows for the caller to store. Validation computes each line's quantity once
 * and uses it for both the line's row and the cost.
 */
#include "data/resto/resto_preparations_etats.h"

#include "data/donnees_exception.h"
#include "domain/calcul_monnaie.h"

namespace {

// The caller works out accepte; operation is the participle that ends the message, as in « encours
// » followed by "clôturée".
void exigerStatut(const PreparationLocale &preparation, bool accepte, const QString &operation)
{
    if (!accepte)
        throw DonneesException(QStringLiteral("donnees_invalides"),
                               QStringLiteral("Une préparation « %1 » ne peut pas être %2.").arg(preparation.statut(), operation));
}

} // namespace

RestoPreparationsEtats::Validation RestoPreparationsEtats::validation(const PreparationLocale &preparation,
                                                                      const std::vector<PreparationDetailLocal> &lignes,
                                                                      const QHash<QString, qint64> &cmupParProduit)
{
    exigerStatut(preparation, preparation.statut() == encours, QStringLiteral("validée"));
    Validation resultat;
    std::vector<std::pair<qint64, qint64>> consommees;
    for (const auto &ligne : lignes) {
        const auto cmup = cmupParProduit.constFind(ligne.produitUuid());
        // A product without an average cost is skipped: its line gets no row and adds nothing to
        // the cost, but the preparation is still validated.
        if (cmup == cmupParProduit.cend())
            continue;
        // 12 portions at 250 thousandths each take 3000, that is 3 units.
        const qint64 quantite = CalculMonnaie::produit(preparation.quantiteAPreparer(), ligne.quantiteUnitaireMilli(),
                                                            QStringLiteral("la quantité de la préparation"));
        consommees.emplace_back(quantite, *cmup);
        resultat.lignes.emplace_back(ligne.uuid(), PreparationDetailsLocauxCompanion{.quantiteTotaleMilli = quantite});
    }
    resultat.preparation = {.statut = QString(validee), .coutTotalMineur = coutTotalMineur(consommees)};
    return resultat;
}

qint64 RestoPreparationsEtats::coutTotalMineur(const std::vector<std::pair<qint64, qint64>> &quantitesEtCmup)
{
    const QString quoi = QStringLiteral("le coût de la préparation");
    qint64 somme = 0;
    // The division by 10000 waits for the full sum, so rounding happens once. Two lines of 1000
    // thousandths at a cost of 5000 give 5000 each; their sum, 10000, gives 1, where rounding each
    // half by itself would give 2.
    for (const auto &[quantiteMilli, cmupDix] : quantitesEtCmup)
        somme = CalculMonnaie::somme(somme, CalculMonnaie::produit(quantiteMilli, cmupDix, quoi) / 1000, quoi);
    return CalculMonnaie::diviserLoinDeZero(somme, 10000);
}

PreparationsLocalesCompanion RestoPreparationsEtats::cloture(const PreparationLocale &preparation, qint64 quantiteVendue)
{
    exigerStatut(preparation, preparation.statut() == validee, QStringLiteral("clôturée"));
    // Both ends are accepted. The range keeps the unsold count from going negative: 10 prepared
    // and 7 sold leave 3.
    if (quantiteVendue < 0 || quantiteVendue > preparation.quantiteAPreparer())
        throw DonneesException(QStringLiteral("donnees_invalides"),
                               QStringLiteral("Les portions vendues doivent être comprises entre 0 et %1.")
                                   .arg(preparation.quantiteAPreparer()));
    return {.statut = QString(cloturee),
            .quantiteVendue = quantiteVendue,
            .quantiteNonVendue = preparation.quantiteAPreparer() - quantiteVendue};
}

PreparationsLocalesCompanion RestoPreparationsEtats::annulation(const PreparationLocale &preparation)
{
    // A preparation still "encours" is refused too, as is a second cancellation.
    exigerStatut(preparation, preparation.statut() == validee || preparation.statut() == cloturee,
                 QStringLiteral("annulée"));
    return {.statut = QString(annulee)};
}
