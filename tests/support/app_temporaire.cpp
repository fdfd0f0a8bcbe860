/*
 * Supplies the fixed test key and opens the database on construction.
 */
#include "tests/support/app_temporaire.h"

QString AppTemporaire::cle()
{
    return QStringLiteral("f00dfeedf00dfeedf00dfeedf00dfeedf00dfeedf00dfeedf00dfeedf00dfeed");
}

AppTemporaire::AppTemporaire()
{
    rouvrir();
}
