/*
 * Lays out a settings line that its owner fills in afterwards: the constructor leaves the texts
 * empty and the subtitle hidden. The setters can be called again at any time, as the selectors do
 * when the language changes. Each control is appended to the end of the row, so a second one would
 * stand after the first.
 */
#include "ui/selecteurs/ligne_reglage.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

LigneReglage::LigneReglage(icones::Forme icone, QWidget *parent)
    : QWidget(parent)
    , _titre(texteSimple(QStringLiteral("titreLigne"), Role::texte))
    , _sousTitre(texteSimple(QStringLiteral("sousTitreLigne"), Role::secondaire))
    , _disposition(new QHBoxLayout(this))
{
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("iconeLigne"));
    image->setPixmap(icones::dessin(icone, 24, QColor(couleurs::marine)));
    _sousTitre->hide();
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(_titre);
    textes->addWidget(_sousTitre);
    _disposition->setContentsMargins(0, 8, 0, 8);
    _disposition->setSpacing(16);
    _disposition->addWidget(image, 0, Qt::AlignVCenter);
    // The stretch gives the texts the spare width and pushes the control to the end.
    _disposition->addLayout(textes, 1);
}

void LigneReglage::definirTitre(const QString &titre)
{
    _titre->setText(titre);
}

void LigneReglage::definirSousTitre(const QString &sousTitre)
{
    _sousTitre->setText(sousTitre);
    _sousTitre->setVisible(!sousTitre.isEmpty());
}

void LigneReglage::placerControle(QWidget *controle)
{
    _disposition->addWidget(controle, 0, Qt::AlignVCenter);
}
