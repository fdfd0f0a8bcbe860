/*
 * Builds the exception that carries the candidate companies, with its fixed code and French
 * message.
 */
#include "core/societe_a_choisir_exception.h"

SocieteAChoisirException::SocieteAChoisirException(std::vector<SocieteChoix> societes)
    : OrvantisException(QStringLiteral("societe_a_choisir"),
                        QStringLiteral("Plusieurs sociétés correspondent : choisissez la votre."))
    , _societes(std::move(societes))
{
}
