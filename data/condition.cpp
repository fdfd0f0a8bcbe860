/*
 * Combines conditions into larger ones, keeping the text and its arguments in step.
 */
#include "data/condition.h"

namespace {

Condition combiner(const Condition &a, const Condition &b, const char *operateur)
{
    // Without the parentheses, "a OR b" joined to c by AND would read as a OR (b AND c). The
    // arguments of a come first, like its placeholders.
    Condition resultat{QStringLiteral("(%1) %2 (%3)").arg(a.sql, QString::fromLatin1(operateur), b.sql), a.arguments};
    resultat.arguments.insert(resultat.arguments.end(), b.arguments.begin(), b.arguments.end());
    return resultat;
}

} // namespace

Condition operator&&(const Condition &a, const Condition &b)
{
    return combiner(a, b, "AND");
}

Condition operator||(const Condition &a, const Condition &b)
{
    return combiner(a, b, "OR");
}

Condition operator!(const Condition &a)
{
    return {QStringLiteral("NOT (%1)").arg(a.sql), a.arguments};
}
