/*
 * Builds a row of checkable buttons in an exclusive group and reports each click by its code.
 */
#include "ui/commun/puces_choix.h"

#include "socle/theme/orvantis_theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

QWidget *pucesChoix(const std::vector<std::pair<QString, QString>> &choix, const std::optional<QString> &choisi,
                    std::function<void(const QString &code)> changement)
{
    auto *rangee = new QWidget;
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *groupe = new QButtonGroup(rangee);
    for (const auto &[code, libelle] : choix) {
        auto *puce = new QPushButton(libelle);
        puce->setObjectName(QStringLiteral("puce-") + code);
        puce->setCheckable(true);
        // An empty choisi equals no code, so the row then starts with nothing checked.
        puce->setChecked(code == choisi);
        puce->setAutoDefault(false);
        puce->setCursor(Qt::PointingHandCursor);
        donnerRole(puce, Role::chip);
        groupe->addButton(puce);
        // Unlike toggled, clicked stays silent on setChecked but fires when the checked chip is
        // tapped again, so changement may receive the same code twice in a row.
        QObject::connect(puce, &QPushButton::clicked, rangee, [changement, code] { changement(code); });
        disposition->addWidget(puce);
    }
    disposition->addStretch(1);
    return rangee;
}
