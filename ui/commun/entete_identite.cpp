/*
 * Shows an identity as a centred column: the logo if it can be read, the name, then one line for
 * each contact detail. The constructor and definir both fill the column through _construire, which
 * only adds, so definir empties it first.
 */
#include "ui/commun/entete_identite.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int hauteurLogo = 56;

} // namespace

EnteteIdentite::EnteteIdentite(IdentiteDoc identite, QWidget *parent)
    : QWidget(parent)
    , _identite(std::move(identite))
    , _colonne(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("enteteIdentite"));
    _colonne->setContentsMargins(0, 0, 0, 0);
    _colonne->setSpacing(2);
    _construire();
}

void EnteteIdentite::definir(IdentiteDoc identite)
{
    _identite = std::move(identite);
    // takeAt hands over the item but not its widget, so both are deleted. The spacing under the
    // logo has no widget, and deleting that null pointer does nothing.
    while (QLayoutItem *element = _colonne->takeAt(0)) {
        delete element->widget();
        delete element;
    }
    _construire();
    // At once, not at the layout's queued show: the new lines can be read.
    for (int i = 0; i < _colonne->count(); ++i) {
        // Only when the header itself is visible; otherwise the lines appear along with it.
        if (QWidget *ligne = _colonne->itemAt(i)->widget(); ligne && isVisible())
            ligne->show();
    }
}

void EnteteIdentite::_construire()
{
    if (_identite.logo) {
        QImage image;
        // Bytes that are no readable image leave out the logo and its spacing, and the name is
        // still shown.
        if (image.loadFromData(*_identite.logo)) {
            auto *logo = new QLabel;
            logo->setObjectName(QStringLiteral("logo"));
            // Scaled to a fixed height with the proportions kept: an image of 200 by 112 becomes
            // 100 by 56.
            logo->setPixmap(QPixmap::fromImage(image.scaledToHeight(hauteurLogo, Qt::SmoothTransformation)));
            logo->setAlignment(Qt::AlignCenter);
            _colonne->addWidget(logo);
            _colonne->addSpacing(6);
        }
    }
    auto *nom = new QLabel(_identite.nom);
    nom->setObjectName(QStringLiteral("nomIdentite"));
    nom->setTextFormat(Qt::PlainText);
    nom->setWordWrap(true);
    nom->setAlignment(Qt::AlignCenter);
    nom->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 700;")
                           .arg(QColor(couleurs::marine).name())
                           .arg(_identite.logo ? 15 : 20));
    _colonne->addWidget(nom);
    for (const QString &ligne : _identite.coordonnees()) {
        QLabel *coordonnee = texteSimple(QStringLiteral("coordonnee"), Role::petit, ligne);
        coordonnee->setAlignment(Qt::AlignCenter);
        _colonne->addWidget(coordonnee);
    }
}
