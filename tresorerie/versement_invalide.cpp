/*
 * Hands the refusal's code and message to GestionException, moving both strings.
 */
#include "tresorerie/versement_invalide.h"

VersementInvalide::VersementInvalide(QString code, QString message)
    : GestionException(std::move(code), std::move(message))
{
}
