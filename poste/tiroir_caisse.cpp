/*
 * Gives access to one shared drawer-opening function and words the message for a failed opening.
 */
#include "poste/tiroir_caisse.h"

#include "socle/base/message_utilisateur.h"

OuvertureTiroir &ouvrirTiroirCaisse()
{
    // Created on the first call; returning it by reference lets an assignment through the result
    // reach later callers.
    static OuvertureTiroir ouverture;
    return ouverture;
}

QString texteEchecTiroir(const std::exception_ptr &echec)
{
    return QStringLiteral("Tiroir-caisse non ouvert : ") + messageEchec(echec);
}
