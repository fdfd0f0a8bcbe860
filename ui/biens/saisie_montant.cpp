#include "ui/biens/saisie_montant.h"

#include "src/theme/orvantis_theme.h"
#include "src/widgets/navigateur.h"
#include "src/widgets/snack.h"
#include "ui/biens/formats_biens.h"
#include "ui/caisse/dialogue_caisse.h"

#include <QPointer>

QCoro::Task<std::optional<qint64>> saisirMontant(QWidget *page, Monnaie monnaie, QString titre, qint64 reste)
{
    const QPointer<QWidget> moi(page);
    const DialogueCaisse::Question question{
        .nom = QStringLiteral("saisieMontant"),
        .titre = titre,
        .libelle = QStringLiteral("Montant (reste ") + monnaie.formater(reste) + QStringLiteral(")"),
        .confirmation = QStringLiteral("Valider"),
        .texte = decimalCourt(reste, monnaie.decimales()),
    };
    const std::optional<QString> texte = co_await DialogueCaisse::demander(page, question);
    if (!texte)
        co_return std::nullopt;
    const std::optional<qint64> montant = monnaie.analyser(*texte);
    if (!montant && estAffichee(moi))
        afficherSnack(moi, QStringLiteral("Montant invalide."), Role::erreur);
    co_return montant;
}
