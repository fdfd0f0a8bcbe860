/*
 * Matches the whole text against one pattern, so an address inside a longer text is refused.
 */
#include "gestion/adresse_email.h"

#include <QRegularExpression>

bool adresseEmailValide(const QString &email)
{
    // Static, so that the pattern is built once; with Unicode properties \s also covers blanks
    // such as the no-break space.
    static const QRegularExpression modele(QRegularExpression::anchoredPattern(QStringLiteral(R"([^@\s]+@[^@\s]+\.[^@\s]+)")),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return modele.match(email).hasMatch();
}
