#include "tresorerie/jour_saisi.h"

#include "data/tresorerie/tresorerie_date_texte.h"

#include <QDateTime>

std::optional<QString> jourSaisi(const QString &texte)
{
    const QString net = texte.trimmed();
    QDate jour = QDate::fromString(net, Qt::ISODate);
    if (!jour.isValid() && net.size() > 10)
        jour = QDateTime::fromString(net, Qt::ISODateWithMs).date();
    // Outside the years 1 to 9999 a text would not sort with the others.
    if (!jour.isValid() || jour.year() < 1 || jour.year() > 9999)
        return std::nullopt;
    return texteJour(jour);
}
