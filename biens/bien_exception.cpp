/*
 * Passes the fixed code bien_refuse and the message to GestionException.
 */
#include "biens/bien_exception.h"

BienException::BienException(QString message)
    : GestionException(QStringLiteral("bien_refuse"), std::move(message))
{
}
