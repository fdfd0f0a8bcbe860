/*
 * Fixes the code and the French message that an interrupted operation carries.
 */
#include "socle/base/operation_interrompue_exception.h"

OperationInterrompueException::OperationInterrompueException()
    : OrvantisException(QStringLiteral("operation_interrompue"),
                        QStringLiteral("Opération interrompue : la session a changé entre-temps."))
{
}
