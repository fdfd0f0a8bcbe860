/*
 * Builds the lost-answer error without arguments: its code is a fixed literal, and only the
 * message goes through translation.
 */
#include "sync/resultat_inconnu_exception.h"

#include "socle/base/traduction.h"

ResultatInconnuException::ResultatInconnuException()
    : OrvantisException(QStringLiteral("resultat_inconnu"), traduction::tr(QStringLiteral("Résultat inconnu : la réponse du serveur n'est pas "
                                                            "arrivée. Vérifiez avant de réessayer.")))
{
}
