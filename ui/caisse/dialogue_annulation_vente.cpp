/*
 * Fills the base input dialog for confirming a sale's cancellation: it relabels and colours the
 * buttons, adds a warning and an optional reason field, and hands the text back through motif().
 */
#include "ui/caisse/dialogue_annulation_vente.h"

#include "socle/widgets/champ_texte.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DialogueAnnulationVente::DialogueAnnulationVente(QWidget *parent)
    : DialogueSaisie(QStringLiteral("annulationVente"), QStringLiteral("Annuler cette vente ?"), parent,
                     {QStringLiteral("Annuler la vente"), QStringLiteral("annulerVente")})
    , _motif(new ChampTexte(QStringLiteral("Motif (facultatif)")))
{
    findChild<QPushButton *>(QStringLiteral("annuler"))->setText(QStringLiteral("Non"));
    // Found by object name, so this must stay equal to the name passed to the base constructor
    // above.
    auto *confirmer = findChild<QPushButton *>(QStringLiteral("annulerVente"));
    donnerRole(confirmer, Role::destructif);
    // Enter in the reason must not cancel the sale by itself.
    confirmer->setDefault(false);
    // A QPushButton inside a dialog starts with autoDefault on and could become the default again
    // through focus, so clearing the default flag alone is not enough.
    confirmer->setAutoDefault(false);
    ajouter(texteSimple(QStringLiteral("message"), Role::texte,
                        QStringLiteral("Le stock est restitué, la créance non encaissée supprimée et les points de "
                                       "fidélité repris.")));
    _motif->setObjectName(QStringLiteral("motif"));
    ajouter(_motif);
    _motif->champ()->setFocus();
}

QString DialogueAnnulationVente::motif() const
{
    return _motif->champ()->text();
}
