/*
 * Builds a framed figure card in its constructor: a header row with icon and title, then the
 * value, then the subtitle. The texts are set once from the given card, with no method here to
 * change them later.
 */
#include "ui/accueil/vignette_chiffre.h"

#include "ui/accueil/cartes_accueil.h"
#include "socle/theme/orvantis_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Plain text, so that a title or value holding markup shows as written.
QLabel *texte(const QString &valeur, const char *nom, const QString &style)
{
    auto *libelle = new QLabel(valeur);
    libelle->setObjectName(QLatin1StringView(nom));
    libelle->setTextFormat(Qt::PlainText);
    libelle->setStyleSheet(style);
    return libelle;
}

} // namespace

VignetteChiffre::VignetteChiffre(const CarteChiffre &carte, QWidget *parent) : QFrame(parent)
{
    // The sheet below selects the frame by this name; the two have to change together.
    setObjectName(QStringLiteral("carte"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The left border comes after the general one and overrides it on that side. Labels are frames
    // too, so their rule clears border and background.
    setStyleSheet(QStringLiteral("#carte { background: %3; border: 1px solid %1; border-left: 4px solid %2;"
                                 " border-radius: 10px; } QLabel { background: transparent; border: none; }")
                      .arg(QColor(couleurs::bordure).name(), carte.couleur.name(), texteCss(couleurs::surface)));
    auto *pile = new QVBoxLayout(this);
    pile->setContentsMargins(12, 10, 12, 10);
    pile->setSpacing(4);
    auto *entete = new QHBoxLayout;
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(carte.icone, 18, carte.couleur));
    entete->addWidget(icone);
    entete->addWidget(texte(carte.titre, "titreCarte", QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name())), 1);
    pile->addLayout(entete);
    pile->addWidget(texte(carte.valeur, "valeur",
                          QStringLiteral("color: %1; font-size: 18px; font-weight: 700;").arg(carte.couleur.name())));
    pile->addWidget(texte(carte.sousTitre, "sousTitre", QStringLiteral("color: %1; font-size: 12px;").arg(QColor(couleurs::gris).name())));
}
