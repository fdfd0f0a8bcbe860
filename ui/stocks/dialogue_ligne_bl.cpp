/*
 * Edits one delivery line in a dialog and gives it back through a coroutine. The constructor fills
 * the fields from the line received, _valider parses them into _resultat and accepts, and demander
 * waits for the dialog to close before reading that result. The expiry date takes another path: it
 * is kept in _datePeremption at each pick, as its field is rebuilt rather than updated.
 */
#include "ui/stocks/dialogue_ligne_bl.h"

#include "ui/commun/modale.h"
#include "domain/quantite.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/champ_date.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

DialogueLigneBl::DialogueLigneBl(const QString &libelle, qint64 quantiteCommandeeMilli, const LigneBlEditee &ligne,
                                 const Monnaie &monnaie, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueLigneBl"), libelle, parent,
                     {.libelle = QStringLiteral("Valider"), .nom = QStringLiteral("valider")})
    , _monnaie(monnaie)
    , _quantite(new ChampTexte(QStringLiteral("Quantité livrée")))
    , _prix(new ChampTexte(QStringLiteral("Prix d'achat HT (") + monnaie.symbole() + QStringLiteral(")")))
    , _datePeremption(ligne.datePeremption)
{
    // A line with no ordered quantity gets no reminder.
    if (quantiteCommandeeMilli >= 1) {
        QLabel *commande = texteSimple(QStringLiteral("commande"), Role::petit,
                                       QStringLiteral("Commande : ") + Quantite::formater(quantiteCommandeeMilli));
        commande->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
        ajouter(commande);
    }
    _quantite->setObjectName(QStringLiteral("quantite"));
    _prix->setObjectName(QStringLiteral("prix"));
    for (ChampTexte *nombre : {_quantite, _prix})
        nombre->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Zero is shown as an empty field, which _valider reads back as zero, so an untouched line
    // keeps its value.
    _quantite->champ()->setText(ligne.quantiteLivreeMilli == 0 ? QString() : Quantite::formater(ligne.quantiteLivreeMilli));
    QString prix = monnaie.formater(ligne.puAchatHtMineur, {.avecSymbole = false});
    // Grouping spaces, narrow no-break (U+202F) or plain, are taken out so that the price is easy
    // to edit: 1 234,50 becomes 1234,50.
    prix.remove(QChar(0x202F));
    prix.remove(QLatin1Char(' '));
    _prix->champ()->setText(prix);
    ajouter(_quantite);
    ajouter(_prix);
    _montrerDate();
    _quantite->champ()->setFocus();
}

// Serves both the first display and each later change: with no field yet it adds one, otherwise it
// puts the new field in the old one's place in the layout.
void DialogueLigneBl::_montrerDate()
{
    auto *champ = new ChampDate(QStringLiteral("Date de péremption"), _datePeremption,
                                [this](const QString &jour) {
                                    _datePeremption = jour;
                                    // The field shows what it was given: a new one holds the day picked.
                                    _montrerDate();
                                },
                                std::nullopt, true);
    champ->setObjectName(QStringLiteral("peremption"));
    if (_champDate) {
        _champDate->parentWidget()->layout()->replaceWidget(_champDate, champ);
        // Deleted later, not at once, because this method can be running inside the callback of
        // the very field it replaces.
        _champDate->deleteLater();
    } else {
        ajouter(champ);
    }
    _champDate = champ;
}

void DialogueLigneBl::_valider()
{
    const QString quantiteTexte = _quantite->texte().trimmed();
    // Blank text counts as zero, while text that does not parse gives no value and is refused, as
    // is a negative quantity.
    const auto quantite = quantiteTexte.isEmpty() ? std::optional<qint64>(0) : Quantite::analyser(quantiteTexte);
    if (!quantite || *quantite < 0) {
        refuser(_quantite, QStringLiteral("Quantité invalide."));
        return;
    }
    const QString prixTexte = _prix->texte().trimmed();
    const auto prix = _monnaie.analyser(prixTexte.isEmpty() ? QStringLiteral("0") : prixTexte);
    if (!prix || *prix < 0) {
        refuser(_prix, QStringLiteral("Prix invalide."));
        return;
    }
    // Stored before accept, since demander reads _resultat once the dialog is accepted.
    _resultat = LigneBlEditee{.quantiteLivreeMilli = *quantite, .datePeremption = _datePeremption, .puAchatHtMineur = *prix};
    accept();
}

// The arguments are taken by value because the coroutine outlives the call: references to the
// caller's temporaries could dangle after the wait.
QCoro::Task<std::optional<LigneBlEditee>> DialogueLigneBl::demander(QWidget *page, QString libelle,
                                                                   qint64 quantiteCommandeeMilli, LigneBlEditee ligne,
                                                                   Monnaie monnaie)
{
    // A QPointer becomes null if the dialog is destroyed during the wait, for instance with its
    // window.
    QPointer<DialogueLigneBl> dialogue(new DialogueLigneBl(libelle, quantiteCommandeeMilli, ligne, monnaie, page->window()));
    if (co_await modale(dialogue) != FinModale::acceptee)
        co_return std::nullopt;
    co_return dialogue->_resultat;
}
