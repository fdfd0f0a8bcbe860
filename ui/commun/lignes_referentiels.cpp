#include "ui/commun/lignes_referentiels.h"

#include "ui/commun/avec_attente.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "socle/theme/orvantis_theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace lignes_referentiels {

namespace {

// Room under the last line, so that the floating button hides none.
constexpr int espaceBouton = 88;

} // namespace

LigneCompte *ligne(const QPixmap &icone, const QString &titre, const QString &sousTitre, bool actif, bool enAttente)
{
    auto *ligne = new LigneCompte(icone, titre, sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    // Through the style sheet: the theme's own sets the labels' font.
    if (!actif)
        ligne->titre()->setStyleSheet(QStringLiteral("text-decoration: line-through;"));
    ligne->icone()->setVisible(!enAttente && !icone.isNull());
    if (enAttente) {
        // The line's own layout: its leading place comes first.
        auto *disposition = static_cast<QBoxLayout *>(ligne->layout());
        disposition->insertWidget(0, pastilleAttente(), 0, Qt::AlignVCenter);
    }
    return ligne;
}

Interrupteur *interrupteur(bool actif, bool modifiable)
{
    auto *bascule = new Interrupteur;
    bascule->setObjectName(QStringLiteral("actif"));
    bascule->setChecked(actif);
    bascule->setEnabled(modifiable);
    return bascule;
}

QToolButton *bouton(const QString &nom, icones::Forme forme, const QString &infobulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setToolTip(infobulle);
    bouton->setIcon(icones::icone(forme, QColor(couleurs::gris)));
    bouton->setIconSize(QSize(20, 20));
    bouton->setAutoRaise(true);
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

QWidget *liste(const std::vector<QWidget *> &lignes)
{
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("liste"));
    auto *disposition = new QVBoxLayout(liste);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    for (size_t i = 0; i < lignes.size(); ++i) {
        if (i > 0) {
            auto *separateur = new QFrame;
            separateur->setObjectName(QStringLiteral("separateur"));
            separateur->setFixedHeight(1);
            separateur->setStyleSheet(
                QStringLiteral("background: %1; border: none;").arg(QColor(couleurs::bordure).name()));
            disposition->addWidget(separateur);
        }
        disposition->addWidget(lignes[i]);
    }
    disposition->addSpacing(espaceBouton);
    // Rows keep their height at the top when the page gives the list more.
    disposition->addStretch(1);
    return liste;
}

} // namespace lignes_referentiels
