/*
 * Lays a card out as one row: the icon at the top if there is one, then the title above its
 * subtitle in a column that takes the spare width, then the widgets ajouterFin() appends.
 */
#include "ui/caisse/carte_correction.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CarteCorrection::CarteCorrection(const QPixmap &icone, const QString &titre, const QString &sousTitre,
                                 QWidget *parent)
    : QFrame(parent)
    , _titre(texteSimple(QStringLiteral("titre"), Role::texte, titre))
    , _sousTitre(texteSimple(QStringLiteral("sousTitre"), Role::secondaire, sousTitre))
    , _disposition(new QHBoxLayout(this))
{
    donnerRole(this, Role::carte);
    // A hidden label takes neither height nor spacing in the column; one filled later through
    // sousTitre() has to be shown as well.
    _sousTitre->setVisible(!sousTitre.isEmpty());
    _disposition->setContentsMargins(16, 12, 12, 12);
    _disposition->setSpacing(14);
    if (!icone.isNull()) {
        auto *image = new QLabel;
        image->setObjectName(QStringLiteral("icone"));
        image->setPixmap(icone);
        _disposition->addWidget(image, 0, Qt::AlignTop);
    }
    auto *textes = new QVBoxLayout;
    textes->setSpacing(4);
    textes->addWidget(_titre);
    textes->addWidget(_sousTitre);
    _disposition->addLayout(textes, 1);
}

void CarteCorrection::ajouterFin(QWidget *fin)
{
    // Added after what the row already holds: several calls line up in call order.
    _disposition->addWidget(fin, 0, Qt::AlignVCenter);
}
