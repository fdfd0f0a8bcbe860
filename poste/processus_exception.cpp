#include "processus_exception.h"

ProcessusException::ProcessusException(const QString &programme, const QString &raison)
    : OrvantisException(QStringLiteral("processus"),
                        QStringLiteral("Le programme « ") + programme + QStringLiteral(" » n'a pas pu etre lance")
                            + (raison.isEmpty() ? QStringLiteral(".") : QStringLiteral(" : ") + raison))
{
}
