/*
 * Gives two session failures their codes; the first builds its message around the company code.
 */
#include "socle/base/session_exceptions.h"

// The base reads codeSociete for the message before the member takes it by move.
SocieteDifferenteException::SocieteDifferenteException(QString codeSociete)
    : OrvantisException(QStringLiteral("societe_differente"),
                        QStringLiteral("Cet appareil contient déjà les données d'une autre société (%1). Réinitialisez "
                                       "l'appareil pour utiliser un autre compte.")
                            .arg(codeSociete))
    , _codeSociete(std::move(codeSociete))
{
}

EmpreinteException::EmpreinteException(const QString &message) : OrvantisException(QStringLiteral("empreinte"), message)
{
}
