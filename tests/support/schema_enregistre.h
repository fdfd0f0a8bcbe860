#pragma once

#include "base_de_donnees.h"

// The CREATE text SQLite keeps for a table or an index ("table" or "index"),
// empty when there is none.
inline QString sqlEnregistre(BaseDeDonnees &base, const char *type, const QString &nom)
{
    const auto lignes = base.requeteSql(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"),
                                        {QString::fromUtf8(type), nom});
    return lignes.empty() ? QString() : texteDiagnostic(lignes[0].valeurs()[0]);
}
