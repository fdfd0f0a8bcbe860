/*
 * Cuts fixed positions without checking the calendar: 2024-03-09T10:00 gives 09/03/2024.
 */
#include "ui/stocks/date_fr.h"

QString dateFr(const std::optional<QString> &texte)
{
    if (!texte || texte->size() < 10)
        return {};
    return texte->mid(8, 2) + QLatin1Char('/') + texte->mid(5, 2) + QLatin1Char('/') + texte->left(4);
}
