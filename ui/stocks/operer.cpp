/*
 * Passes its arguments unchanged to executer, whose result it returns as is.
 */
#include "ui/stocks/operer.h"

#include "ui/gestion/executer.h"

bool operer(QWidget *page, SessionController &session, const std::function<void()> &action,
            const std::optional<QString> &succes)
{
    return executer(page, session, action, succes);
}
