/*
 * Creates a label without a parent, for the caller to place, whose content is shown literally even
 * when it holds markup.
 */
#include "socle/widgets/texte_simple.h"

#include <QLabel>

QLabel *texteSimple(const QString &nom, Role role, const QString &contenu)
{
    auto *label = new QLabel(contenu);
    label->setObjectName(nom);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    donnerRole(label, role);
    return label;
}
