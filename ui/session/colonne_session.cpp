/*
 * Lays out a scrollable column that opens with an icon, a title and a tagline, centred both ways
 * in the view. Pages add their own widgets below through contenu() once it is built.
 */
#include "ui/session/colonne_session.h"

#include "socle/widgets/centrage.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"

#include <QLabel>
#include <QVBoxLayout>

ColonneSession::ColonneSession(const QString &titre, const QString &accroche, QWidget *parent)
    : QScrollArea(parent)
    , _contenu(new QVBoxLayout)
{
    // The inner widget has to follow the size of the view: otherwise the stretches below would
    // have no spare height to share out.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);

    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setPixmap(icones::dessin(icones::Forme::boutique, 56, QColor::fromRgba(couleurs::marine)));
    icone->setAlignment(Qt::AlignCenter);
    auto *nom = new QLabel(titre);
    nom->setObjectName(QStringLiteral("titre"));
    nom->setTextFormat(Qt::PlainText);
    nom->setAlignment(Qt::AlignCenter);
    donnerRole(nom, Role::titre);
    auto *ligne = new QLabel(accroche);
    ligne->setObjectName(QStringLiteral("accroche"));
    ligne->setTextFormat(Qt::PlainText);
    ligne->setAlignment(Qt::AlignCenter);
    ligne->setWordWrap(true);
    donnerRole(ligne, Role::secondaire);

    auto *colonne = new QWidget;
    colonne->setLayout(_contenu);
    _contenu->setContentsMargins(24, 32, 24, 24);
    _contenu->setSpacing(14);
    _contenu->addWidget(icone);
    _contenu->addWidget(nom);
    _contenu->addWidget(ligne);
    _contenu->addSpacing(12);

    // In the middle of the height as well.
    auto *fond = new QWidget;
    auto *hauteur = new QVBoxLayout(fond);
    hauteur->setContentsMargins(0, 0, 0, 0);
    // Equal stretches above and below hold the column in the middle. In a short window they shrink
    // to nothing and the area scrolls.
    hauteur->addStretch(1);
    ajouterCentre(hauteur, colonne, largeur);
    hauteur->addStretch(1);
    // The scroll area takes ownership of fond, and with it of the whole column.
    setWidget(fond);
}
