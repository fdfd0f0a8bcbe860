#include "ui/commerciaux/affichage_document.h"

namespace affichage_document {

QString date(const QString &stockee)
{
    const QDate jour = QDate::fromString(stockee, Qt::ISODate);
    return jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

qint64 reste(const DocumentLocal &document)
{
    return document.montantTtcMineur() - document.montantPayeMineur();
}

bool estFacture(const DocumentLocal &document)
{
    return document.type() == QLatin1String("facture");
}

} // namespace affichage_document
