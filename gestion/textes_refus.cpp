/*
 * Builds a refusal from its code and its text, filling the placeholders in one walk over the
 * model.
 */
#include "gestion/textes_refus.h"

GestionException refusDeLigne(const char *code, const char *message, const QStringList &arguments)
{
    const QString modele = QString::fromUtf8(message);
    QString texte;
    for (qsizetype i = 0; i < modele.size(); ++i) {
        // A placeholder has a single digit, so "%10" reads as %1 followed by "0". Without a
        // matching argument it stays as written: "%1 et %2" with "A" gives "A et %2".
        const qsizetype rang = i + 1 < modele.size() ? modele.at(i + 1).digitValue() : -1;
        if (modele.at(i) == QLatin1Char('%') && rang >= 1 && rang <= arguments.size()) {
            texte += arguments.at(rang - 1);
            ++i;
        } else {
            texte += modele.at(i);
        }
    }
    return GestionException(QString::fromUtf8(code), texte);
}
