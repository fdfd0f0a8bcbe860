/*
 * Builds the what() text once, from the base class's code and message, because the parameters have
 * already been moved.
 */
#include "caisse/caisse_exception.h"

CaisseException::CaisseException(QString code, QString message)
    : OrvantisException(std::move(code), std::move(message))
    , _texte(QStringLiteral("CaisseException(%1): %2").arg(this->code(), this->message()).toStdString())
{
}

CaisseException CaisseException::produitInconnu()
{
    return {QStringLiteral("produit_inconnu"), QStringLiteral("Produit introuvable ou inactif.")};
}
