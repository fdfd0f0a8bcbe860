/*
 * Gives the refusals of the projects one common code and passes their message on.
 */
#include "projets/projet_exception.h"

ProjetException::ProjetException(QString message)
    : GestionException(QStringLiteral("projet_refuse"), std::move(message))
{
}
