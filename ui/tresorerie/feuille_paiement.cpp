/*
 * Collects one payment and runs the caller's action with it. saisirPaiement() reads the payment
 * means first, then opens a FeuillePaiement prefilled with the remainder, the first means and
 * today's date. The sheet keeps the chosen means and day in _mode and _jour, updated by its
 * widgets' callbacks, and the submit callback reads them back through the accessors before calling
 * the action.
 */
#include "ui/tresorerie/feuille_paiement.h"

#include "data/tables/referentiels.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/paiements_service.h"
#include "ui/commun/executer.h"
#include "ui/commun/champ_date.h"
#include "ui/commun/puces_choix.h"
#include "ui/tresorerie/reglements_de.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

FeuillePaiement::FeuillePaiement(const QString &titre, const QString &sousTitre, const Monnaie &monnaie, qint64 reste,
                                 const std::vector<MoyenPaiementLocal> &modes, const QString &aujourdhui,
                                 QWidget *parent)
    : DialogueSaisie(QStringLiteral("feuillePaiement"), titre, parent,
                     {QStringLiteral("Enregistrer le paiement"), QStringLiteral("enregistrer")})
    , _montant(new ChampTexte(QStringLiteral("Montant (") + monnaie.symbole() + QStringLiteral(")")))
    , _reference(new ChampTexte(QStringLiteral("Référence (chèque, mobile money...)")))
    , _date(new QVBoxLayout)
    , _jour(aujourdhui)
{
    ajouter(texteSimple(QStringLiteral("sousTitre"), Role::petit, sousTitre));
    auto *resteDu = texteSimple(QStringLiteral("reste"), Role::texte,
                                QStringLiteral("Reste à payer : ") + monnaie.formater(reste));
    QFont gras = resteDu->font();
    gras.setBold(true);
    resteDu->setFont(gras);
    ajouter(resteDu);

    _montant->setObjectName(QStringLiteral("montant"));
    _montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The field receives an editable number: no currency symbol, and narrow no-break spaces
    // (U+202F) removed, so "12 500" grouped with one is entered as "12500".
    _montant->champ()->setText(monnaie.formater(reste, {.avecSymbole = false}).remove(QChar(0x202F)));
    ajouter(_montant);

    std::vector<std::pair<QString, QString>> choix;
    for (const MoyenPaiementLocal &m : modes)
        choix.emplace_back(m.code(), m.nom());
    // With no means, _mode stays nullopt, and the submit callback in saisirPaiement() refuses the
    // payment.
    if (!choix.empty())
        _mode = choix.front().first;
    ajouter(pucesChoix(choix, _mode, [this](const QString &code) { _mode = code; }));

    auto *date = new QWidget;
    date->setLayout(_date);
    _date->setContentsMargins(0, 0, 0, 0);
    ajouter(date);
    _placerDate();

    _reference->setObjectName(QStringLiteral("reference"));
    _reference->champ()->setMaxLength(100);
    ajouter(_reference);
    _montant->champ()->setFocus();
}

// Replaces the date field by a new one showing _jour. The constructor calls it once, when the
// layout is still empty; after that, each change of day calls it again.
void FeuillePaiement::_placerDate()
{
    while (QLayoutItem *ancien = _date->takeAt(0)) {
        // This can run inside the old field's own callback, so the field must outlive the call:
        // deleteLater() waits for the event loop. The layout item does not own its widget and is
        // freed separately, after widget() has been read.
        ancien->widget()->deleteLater();
        delete ancien;
    }
    auto *champ = new ChampDate(QStringLiteral("Date du paiement"), _jour,
                                [this](const QString &jour) {
                                    _jour = jour;
                                    _placerDate();
                                },
                                std::nullopt, true);
    champ->setObjectName(QStringLiteral("datePaiement"));
    _date->addWidget(champ);
}

QString FeuillePaiement::reference() const
{
    return _reference->champ()->text();
}

void saisirPaiement(QWidget *page, SessionController &session, ActionPaiement action, const Monnaie &monnaie,
                    qint64 reste, const QString &sousTitre, const QString &titre)
{
    std::vector<MoyenPaiementLocal> modes;
    // If the means cannot be read, no sheet opens.
    if (!reussir(page, [&] { modes = paiementsDe(session).modes(); }))
        return;
    // The day travels as ISO text, 5 March 2024 being "2024-03-05".
    const QString aujourdhui = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    auto *feuille = new FeuillePaiement(titre, sousTitre, monnaie, reste, modes, aujourdhui, page);
    // The callback runs after this function has returned, so it owns copies of the currency and
    // the action; session is only referenced and must outlive the sheet.
    feuille->ouvrirPour(page, [page, &session, feuille, monnaie, action = std::move(action)] {
        const QString refus = QStringLiteral("Montant ou mode de paiement invalide.");
        // "montant" is the object name the constructor gives the amount field.
        const std::optional<qint64> montant = feuille->montantLu(QStringLiteral("montant"), monnaie, refus);
        if (!montant)
            return false;
        // No means to mark: none is active.
        if (!feuille->mode()) {
            afficherSnack(page, refus, Role::erreur);
            return false;
        }
        const QString mode = *feuille->mode();
        const QString jour = feuille->jour();
        const QString reference = feuille->reference();
        // The inner lambda borrows the locals above, which relies on executer() running it before
        // returning.
        return executer(page, session, [&] { action(*montant, mode, jour, reference); }, QStringLiteral("Paiement enregistré."));
    });
}
