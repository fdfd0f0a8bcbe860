/*
 * Gives the exception for an interrupted operation its fixed code and French message.
 */
#include "operation_interrompue_exception.h"

OperationInterrompueException::OperationInterrompueException()
    : OrvantisException(QStringLiteral("operation_interrompue"),
                        QStringLiteral("Operation interrompue : la session a change entre-temps."))
{
}
