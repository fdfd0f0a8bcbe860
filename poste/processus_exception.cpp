/*
 * Builds the French message for a program that could not be started: a full stop follows the name
 * when there is no reason, otherwise the reason is appended as given.
 */
#include "poste/processus_exception.h"

ProcessusException::ProcessusException(const QString &programme, const QString &raison)
    : OrvantisException(QStringLiteral("processus"),
                        QStringLiteral("Le programme « ") + programme + QStringLiteral(" » n'a pas pu être lancé")
                            + (raison.isEmpty() ? QStringLiteral(".") : QStringLiteral(" : ") + raison))
{
}
