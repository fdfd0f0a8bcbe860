#pragma once

#include <QString>

#include <optional>
#include <vector>

// One product of a promotion as the form enters it.
struct PromotionProduitSaisi
{
    QString produitUuid{};
    // Whole units.
    qint64 quantiteRequise = 1;
    // The bundle price of the bundle kinds, minor units.
    std::optional<qint64> prixSpecialMineur{};
    // "principal", "offert" (the offered product of "produit_achete_offert")
    // or "combinaison" (an article of "combinaison_articles").
    QString typeProduit = QStringLiteral("principal");
};

// One condition of a promotion as the form enters it.
struct PromotionConditionSaisie
{
    QString conditionType{};
    qint64 valeur = 0;
    QString operation{};
    std::optional<QString> produitUuid{};
    // Whole units.
    qint64 quantite = 0;
};

// A promotion as the form enters it, texts untrimmed. Amounts are minor
// units, quantities whole units; a percentage is in hundredths of a percent.
struct PromotionSaisie
{
    QString titre{};
    QString typePromotion{};
    std::optional<QString> description{};
    std::optional<QString> codePromo{};
    // YYYY-MM-DD.
    std::optional<QString> dateDebut{};
    std::optional<QString> dateFin{};
    bool estPermanente = false;
    // "1" (Monday) to "7"; none for every day.
    std::optional<QString> jourSemaine{};
    // Never read: a promotion is always saved without a month.
    std::optional<QString> moisAnnee{};
    // HH:MM or HH:MM:SS.
    std::optional<QString> heureDebut{};
    std::optional<QString> heureFin{};
    // "fixe" or "pourcentage".
    QString typeReduction = QStringLiteral("pourcentage");
    // Minor units when "fixe", hundredths of a percent otherwise.
    qint64 valeurReduction = 0;
    std::optional<qint64> valeurMaxMineur{};
    std::optional<qint64> seuilMontantMineur{};
    std::optional<qint64> seuilQuantite{};
    std::optional<QString> produitOffertUuid{};
    std::optional<qint64> quantiteOfferte{};
    std::optional<qint64> quantiteRequise{};
    std::optional<qint64> quantiteCible{};
    std::optional<qint64> prixSpecialCibleMineur{};
    // In entry order.
    std::vector<PromotionProduitSaisi> produits{};
    std::vector<PromotionConditionSaisie> conditions{};
};
