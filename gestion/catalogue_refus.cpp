/*
 * Builds a refusal from its UTF-8 code and text, filling the placeholders according to the number
 * of arguments.
 */
#include "gestion/catalogue_refus.h"

GestionException refusDuCatalogue(const char *code, const char *message, const QStringList &arguments)
{
    // With no argument, or more than two, the text stays as it is, placeholders included.
    QString texte = QString::fromUtf8(message);
    if (arguments.size() == 1)
        texte = texte.arg(arguments.at(0));
    else if (arguments.size() == 2)
        texte = texte.arg(arguments.at(0), arguments.at(1));
    return GestionException(QString::fromUtf8(code), texte);
}
