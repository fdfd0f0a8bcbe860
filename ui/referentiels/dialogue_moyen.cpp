/*
 * Asks for one name, for both creation and renaming: the absence of nom selects the creation title
 * and adds the row of quick choices. A quick choice only writes into the field, so nom() has a
 * single source whether the name was typed or picked.
 */
#include "ui/referentiels/dialogue_moyen.h"

#include "socle/widgets/champ_texte.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogueMoyen::DialogueMoyen(const std::optional<QString> &nom, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueMoyen"),
                     nom ? QStringLiteral("Renommer") : QStringLiteral("Nouveau moyen de paiement"), parent)
    , _nom(new ChampTexte(QStringLiteral("Nom (ex. Wave, Orange Money)")))
{
    _nom->setObjectName(QStringLiteral("nom"));
    // QLineEdit applies this limit to setText as well, so a longer name would be cut to 50
    // characters.
    _nom->champ()->setMaxLength(50);
    _nom->champ()->setText(nom.value_or(QString()));
    ajouter(_nom);
    if (!nom)
        ajouter(_choixRapide());
    _nom->champ()->setFocus();
}

QString DialogueMoyen::nom() const
{
    return _nom->texte();
}

QWidget *DialogueMoyen::_choixRapide()
{
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("choixRapide"));
    auto *puces = new QHBoxLayout;
    puces->setSpacing(8);
    for (const char *choix : {"Wave", "MTN Money", "Orange Money", "Moov Money", "Virement"}) {
        auto *puce = new QPushButton(QString::fromUtf8(choix));
        puce->setObjectName(QStringLiteral("puce"));
        donnerRole(puce, Role::contour);
        puce->setStyleSheet(QStringLiteral("padding: 6px 12px; font-size: 13px; border-radius: 14px;"));
        // Push buttons inside a dialog are auto-default unless told otherwise, and Enter could
        // then press one of these instead of the dialog's own button.
        puce->setAutoDefault(false);
        // Replaces the whole text; the user can still edit it afterwards.
        connect(puce, &QPushButton::clicked, this, [this, puce] { _nom->champ()->setText(puce->text()); });
        puces->addWidget(puce);
    }
    puces->addStretch();
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(6);
    disposition->addWidget(texteSimple(QStringLiteral("etiquetteChoix"), Role::petit, QStringLiteral("Choix rapide :")));
    disposition->addLayout(puces);
    return bloc;
}
