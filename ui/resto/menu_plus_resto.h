#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QToolButton;
class QWidget;
class SessionController;

// A page of the restaurant that the room's menu "Plus" leads to, offered to
// whoever holds one of its codes.
struct EntreeMenuResto
{
    QString libelle;
    QStringList droits;
    std::function<QWidget *(SessionController &session)> page;
};

// The restaurant's other pages, in the menu's order.
const std::vector<EntreeMenuResto> &entreesMenuResto();

// The title bar's "Plus" button, shown even when its menu holds nothing:
// the entries whose codes the user holds, each opening its page above the
// room.
QToolButton *boutonPlusResto(SessionController &session, const QSet<QString> &droits,
                             const std::vector<EntreeMenuResto> &entrees = entreesMenuResto());
