/*
 * Matches a sign-in identifier against a pattern anchored at both ends, so surrounding blanks make
 * it fail.
 */
#include "gestion/identifiant_connexion.h"

#include <QRegularExpression>

bool identifiantValide(const QString &identifiant)
{
    static const QRegularExpression motif(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]{3,60}")));
    return motif.match(identifiant).hasMatch();
}
