/*
 * Wraps the shared cash dialog into a single awaitable question about an amount, and turns the
 * accepted text into minor units.
 */
#include "ui/biens/saisie_montant.h"

#include "ui/commun/formats_biens.h"
#include "ui/commun/dialogue_caisse.h"

// The currency is taken by value because it is needed again after the wait, when a caller's
// reference might be gone.
QCoro::Task<std::optional<qint64>> saisirMontant(QWidget *page, Monnaie monnaie, QString titre, qint64 reste)
{
    const DialogueCaisse::Question question{
        .nom = QStringLiteral("saisieMontant"),
        .titre = titre,
        .libelle = QStringLiteral("Montant (reste ") + monnaie.formater(reste) + QStringLiteral(")"),
        .confirmation = QStringLiteral("Valider"),
        .texte = decimalCourt(reste, monnaie.decimales()),
        .refus = DialogueCaisse::montantLisible(monnaie),
    };
    const std::optional<QString> texte = co_await DialogueCaisse::demander(page, question);
    if (!texte)
        co_return std::nullopt;
    co_return monnaie.analyser(*texte);
}
