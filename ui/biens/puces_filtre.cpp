/*
 * Builds a row of checkable buttons from label and key pairs, and reports a click through a
 * callback. The row holds no filter state: the caller owns the button group and remembers the
 * chosen key.
 */
#include "ui/biens/puces_filtre.h"

#include "socle/theme/orvantis_theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

QWidget *rangeePuces(QButtonGroup *groupe, const std::vector<PuceFiltre> &puces, const std::optional<QString> &choisie,
                     const QString &sansCle, std::function<void(const std::optional<QString> &cle)> choisir)
{
    auto *rangee = new QWidget;
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    for (const auto &[libelle, cle] : puces) {
        auto *bouton = new QPushButton(libelle);
        bouton->setObjectName(QStringLiteral("filtre-") + cle.value_or(sansCle));
        bouton->setCheckable(true);
        // Two empty optionals are equal, so with no filter chosen the chip without a key starts
        // checked.
        bouton->setChecked(cle == choisie);
        bouton->setCursor(Qt::PointingHandCursor);
        donnerRole(bouton, Role::chip);
        groupe->addButton(bouton);
        // Setting the checked state does not emit clicked, so building the row never calls
        // choisir.
        QObject::connect(bouton, &QPushButton::clicked, rangee, [choisir, cle] { choisir(cle); });
        disposition->addWidget(bouton);
    }
    disposition->addStretch(1);
    return rangee;
}
