/*
 * Each refusal type fixes its own code, so whoever throws it supplies only the message to show.
 */
#include "tresorerie/operation_tresorerie_invalide.h"

OperationCoffreInvalide::OperationCoffreInvalide(const QString &message)
    : GestionException(QStringLiteral("operation_coffre_invalide"), message)
{
}

OperationCompteInvalide::OperationCompteInvalide(const QString &message)
    : GestionException(QStringLiteral("operation_compte_invalide"), message)
{
}
