#include "base_temporaire.h"

const QString BaseTemporaire::cleEssai = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF");

BaseTemporaire::BaseTemporaire()
{
    rouvrir();
}

void BaseTemporaire::rouvrir(const QString &cle)
{
    _base.reset();
    auto connexion = Connexion::ouvrir(chemin(), cle);
    connexion->definirTrace([instructions = _instructions](const QString &sql) { instructions->append(sql); });
    _base = std::make_unique<BaseDeDonnees>(std::move(connexion));
}
