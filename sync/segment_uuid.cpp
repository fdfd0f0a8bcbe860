/*
 * Lets an identifier through only when the whole of it matches one pattern, and throws otherwise.
 */
#include "sync/segment_uuid.h"

#include "data/orvantis_exception.h"
#include "socle/base/traduction.h"

#include <QRegularExpression>

QString segmentUuid(const QString &identifiant)
{
    // Anchored at both ends, so a valid UUID followed by "/x" fails; static, so the pattern is
    // built once.
    static const QRegularExpression canonique(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}")));
    if (!canonique.match(identifiant).hasMatch())
        throw OrvantisException(QStringLiteral("uuid_invalide"),
                                traduction::tr(QStringLiteral("Élément illisible : son identifiant n'est pas "
                                                              "valide. Rien n'a été envoyé.")));
    return identifiant;
}
