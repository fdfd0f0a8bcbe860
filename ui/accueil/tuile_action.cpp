/*
 * Builds a button whose icon and label are child widgets in a vertical layout, leaving the
 * button's own text and icon unset. The constructor does the whole work: size and sheet first,
 * then the children, then their mouse handling.
 */
#include "ui/accueil/tuile_action.h"

#include "ui/accueil/actions_rapides.h"
#include "socle/widgets/texte_coupe.h"
#include "socle/theme/orvantis_theme.h"

#include <QLabel>
#include <QVBoxLayout>

TuileAction::TuileAction(const ActionRapide &action, QWidget *parent) : QPushButton(parent)
{
    // The button has no text of its own, so assistive tools need the name from here.
    setAccessibleName(action.libelle);
    setCursor(Qt::PointingHandCursor);
    // Ignored across: the layout sets the width, however long the label is.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Its height said in its own sheet: the theme's padding and minimum
    // height for buttons would otherwise make it 48 pixels high.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 10px; padding: 0;"
                                 " min-height: %3px; max-height: %3px; }"
                                 "QPushButton:hover { background: %2; }")
                      .arg(action.couleur.name(), action.couleur.darker(115).name())
                      .arg(hauteur));
    auto *pile = new QVBoxLayout(this);
    pile->setContentsMargins(6, 8, 6, 8);
    pile->setSpacing(4);
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setAlignment(Qt::AlignCenter);
    icone->setPixmap(icones::dessin(action.icone, 28, QColor(couleurs::surCouleur)));
    icone->setStyleSheet(QStringLiteral("background: transparent;"));
    pile->addWidget(icone);
    auto *libelle = new TexteCoupe(action.libelle);
    libelle->setObjectName(QStringLiteral("libelle"));
    libelle->setAlignment(Qt::AlignCenter);
    libelle->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent;").arg(texteCss(couleurs::surCouleur)));
    pile->addWidget(libelle);
    // The labels cover the button, so they let the mouse through to it. This has to follow the
    // addWidget calls, which make them children that findChildren can see.
    for (QLabel *libelle : findChildren<QLabel *>())
        libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
}
