/*
 * Gives a refusal made from a message alone the code "document_refuse", and words the
 * missing-right refusal.
 */
#include "commerciaux/document_exception.h"

DocumentException::DocumentException(QString message)
    : OrvantisException(QStringLiteral("document_refuse"), std::move(message))
{
}

DocumentException DocumentException::droitInsuffisant()
{
    return DocumentException(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
}
