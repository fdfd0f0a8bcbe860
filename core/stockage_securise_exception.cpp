/*
 * Builds the exception for unreachable secure storage, appending the given reason to its message.
 */
#include "core/stockage_securise_exception.h"

StockageSecuriseException::StockageSecuriseException(const QString &raison)
    : OrvantisException(QStringLiteral("stockage_securise"),
                        QStringLiteral("Stockage sécurisé de l'appareil inaccessible : ") + raison)
{
}
