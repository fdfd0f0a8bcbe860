/*
 * Builds a named push button with its role and cursor set; it has no parent until the caller
 * places it.
 */
#include "socle/widgets/bouton_role.h"

#include <QPushButton>

QPushButton *boutonRole(const QString &nom, const QString &texte, Role role)
{
    auto *bouton = new QPushButton(texte);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setAutoDefault(false);
    donnerRole(bouton, role);
    return bouton;
}
