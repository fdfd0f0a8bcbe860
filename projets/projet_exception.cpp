#include "projets/projet_exception.h"

ProjetException::ProjetException(QString message)
    : OrvantisException(QStringLiteral("projet_refuse"), std::move(message))
{
}
