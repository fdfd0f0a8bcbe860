/*
 * Finds a number free among the local documents by lengthening the run of uuid digits and asking
 * the database again at each length.
 */
#include "commerciaux/numero_document.h"

#include "data/app_database.h"

namespace {

bool numeroPris(AppDatabase &db, const QString &numero)
{
    const auto &table = db.documentsLocaux();
    return !db.selectionner(table, {.condition = table.numero().egal(numero), .limite = 1}).empty();
}

QString chiffresHexadecimaux(const QString &uuid)
{
    QString chiffres;
    for (const QChar c : uuid) {
        const QChar m = c.toLower();
        if ((m >= u'0' && m <= u'9') || (m >= u'a' && m <= u'f'))
            chiffres += c.toUpper();
    }
    return chiffres;
}

} // namespace

QString numeroLocal(AppDatabase &db, const QString &prefixe, const QString &uuid)
{
    const QString chiffres = chiffresHexadecimaux(uuid);
    for (qsizetype n = 6;; ++n) {
        // A uuid starting 3f2a-9c71 with prefix FAC gives FAC-3F2A9C, then FAC-3F2A9C7 if that one
        // is taken.
        const QString numero = prefixe + QLatin1Char('-') + chiffres.left(n);
        // Once every digit is used there is none left to add.
        if (n >= chiffres.size() || !numeroPris(db, numero))
            return numero;
    }
}
