/*
 * Places a SaisieCodeBarre between two equal stretches, which centre it vertically, and passes it
 * the callback and the enContinu flag unchanged.
 */
#include "socle/widgets/orvantis_scanner.h"

#include "socle/widgets/centrage.h"
#include "socle/widgets/saisie_code_barre.h"

#include <QVBoxLayout>

OrvantisScanner::OrvantisScanner(std::function<void(const QString &)> surCode, bool enContinu, QWidget *parent)
    : QWidget(parent)
    , _saisie(new SaisieCodeBarre(std::move(surCode), enContinu, this))
{
    setObjectName(QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *disposition = new QVBoxLayout(this);
    disposition->addStretch();
    ajouterCentre(disposition, _saisie, SaisieCodeBarre::largeurMax);
    disposition->addStretch();
    // Focus given to this page goes straight to the code input.
    setFocusProxy(_saisie);
}
