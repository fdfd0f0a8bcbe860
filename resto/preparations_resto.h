#pragma once

#include "data/app_database.h"
#include "resto/preparation_saisie.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContexteLocal;
class RequeteSurveillee;

// Batches of a dish or a menu cooked in advance. Validating takes the
// components out of stock and puts the portions into the dish's prepared
// stock; closing takes out what is left of them; cancelling gives back what
// the batch still holds. Each reads the stock inside its write.
class PreparationsResto
{
public:
    explicit PreparationsResto(const ContexteLocal &contexte);

    // Gives the new batch's uuid.
    QString creer(const QString &produitUuid, qint64 portions, std::optional<qint64> tempsMinutes,
                  const QString &commentaire, const std::vector<ComposantPreparation> &composants);
    void valider(const QString &uuid);
    // quantiteVendue: none when the user typed no whole number.
    void cloturer(const QString &uuid, std::optional<qint64> quantiteVendue);
    void annuler(const QString &uuid);
    // Only while it is being entered, with its component lines.
    void supprimer(const QString &uuid);

    std::optional<DetailPreparation> detail(const QString &uuid) const;
    // Every batch, newest first.
    std::unique_ptr<RequeteSurveillee> observer(std::function<void(const std::vector<PreparationLocale> &)> ecouteur);
    // One per composition row of the dish or menu, in the table's order.
    std::vector<ComposantPreparation> compositionDe(const QString &produitUuid) const;

private:
    DetailPreparation _exigee(const QString &uuid) const;
    // The dish or menu, once the batch's entry passes every check.
    ProduitLocal _platAPreparer(const QString &produitUuid, qint64 portions, std::optional<qint64> tempsMinutes,
                                const std::vector<ComposantPreparation> &composants) const;
    // Refuses when the sales taken from the prepared stock leave less than
    // the batch put there.
    void _exigerLotInvendu(const ProduitLocal &plat, qint64 lot) const;

    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
