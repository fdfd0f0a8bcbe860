/*
 * Turns stored document fields into what pages and printouts need: a readable date, the unpaid
 * remainder and the invoice test. With 10000 due and 2500 paid, the remainder is 7500 minor units.
 */
#include "ui/commerciaux/affichage_document.h"
#include "domain/calcul_monnaie.h"

namespace affichage_document {

QString date(const QString &stockee)
{
    const QDate jour = QDate::fromString(stockee, Qt::ISODate);
    return jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

qint64 reste(const DocumentLocal &document)
{
    const QString quoi = QStringLiteral("le reste à payer");
    return CalculMonnaie::difference(document.montantTtcMineur(), document.montantPayeMineur(), quoi);
}

bool estFacture(const DocumentLocal &document)
{
    return document.type() == texteDe(DocumentLocalType::facture);
}

} // namespace affichage_document
