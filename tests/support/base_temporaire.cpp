/*
 * Opens the encrypted test database and records the SQL run on it.
 */
#include "tests/support/base_temporaire.h"

QString BaseTemporaire::cleEssai()
{
    return QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF");
}

BaseTemporaire::BaseTemporaire()
{
    rouvrir();
}

void BaseTemporaire::rouvrir(const QString &cle)
{
    // The old connection closes before the same file is opened again; the statement list is
    // shared, so it survives the reopening.
    _base.reset();
    _base = std::make_unique<BaseDeDonnees>([chemin = chemin(), cle, instructions = _instructions] {
        auto connexion = Connexion::ouvrir(chemin, cle);
        connexion->definirTrace([instructions](const QString &sql) { instructions->append(sql); });
        return connexion;
    });
    // Opens now, so that the fixture's file exists from the start.
    _base->connexion();
}
