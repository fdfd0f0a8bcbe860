#include "caisse/compteur_tickets.h"

#include "caisse/contexte_caisse.h"

#include <algorithm>

namespace {

constexpr qsizetype longueurJour = 6;

// The smallest text after every text that starts with this one (which ends
// in "-"): the ranges below are ranges of the numbers' index.
QString apres(const QString &prefixe)
{
    return prefixe.chopped(1) + QLatin1Char('.');
}

// The store code and device code of a number written as this system writes
// them (store code, which may hold dashes, device code, YYMMDD, counter),
// its device code as long as this device's; nothing for another shape.
std::optional<std::pair<QString, QString>> magasinEtAppareil(const QString &numero, qsizetype longueurAppareil)
{
    const auto sansTiret = [&](qsizetype debut, qsizetype longueur) {
        return !QStringView(numero).mid(debut, longueur).contains(QLatin1Char('-'));
    };
    const qsizetype finJour = numero.lastIndexOf(QLatin1Char('-'));
    const qsizetype finAppareil = finJour - longueurJour - 1;
    const qsizetype finMagasin = finAppareil - longueurAppareil - 1;
    if (finMagasin < 0 || numero.at(finAppareil) != QLatin1Char('-') || numero.at(finMagasin) != QLatin1Char('-')
        || !sansTiret(finMagasin + 1, longueurAppareil) || !sansTiret(finAppareil + 1, longueurJour))
        return std::nullopt;
    return std::pair(numero.left(finMagasin), numero.mid(finMagasin + 1, longueurAppareil));
}

// The numbers alone, in order, off the index: the rows are not read.
template<class Table>
QStringList numeros(AppDatabase &db, const Table &table, const std::optional<Condition> &condition,
                    std::optional<qint64> limite = std::nullopt)
{
    const QString &numero = table.numero().sqlQualifie();
    QString sql = QStringLiteral("SELECT ") + numero + QStringLiteral(" FROM ") + guillemetsSql(table.nomSql());
    if (condition)
        sql += QStringLiteral(" WHERE ") + condition->sql;
    sql += QStringLiteral(" ORDER BY ") + numero;
    if (limite)
        sql += QStringLiteral(" LIMIT ?");
    // Made at its final size: GCC 12's sanitised build takes the moves of a
    // growing vector of values for reads of uninitialised texts.
    ArgumentsSql arguments((condition ? condition->arguments.size() : 0) + (limite ? 1 : 0));
    if (condition)
        std::copy(condition->arguments.begin(), condition->arguments.end(), arguments.begin());
    if (limite)
        arguments.back() = *limite;
    QStringList resultat;
    for (const LigneResultat &ligne : db.requeteSql(sql, arguments))
        resultat.push_back(std::get<QString>(ligne.valeurs().at(0)));
    return resultat;
}

// What every number magasinEtAppareil reads holds somewhere (a dash, a
// device code of that length, a dash, a day, a dash), as a GLOB pattern: the
// index skips the numbers of other shapes without handing them over.
QString formeDePaire(qsizetype longueurAppareil)
{
    const QString sansTiret = QStringLiteral("[^-]");
    return QStringLiteral("*-") + sansTiret.repeated(longueurAppareil) + QLatin1Char('-')
           + sansTiret.repeated(longueurJour) + QStringLiteral("-*");
}

// Hands every number of the table that holds the motif ("-", this device,
// "-", YYMMDD, "-") to retenir, and a few more, through the index of the
// numbers instead of a scan: the numbers go by store code and device code,
// each pair costs one step, and only this device's pairs a range. What
// starts a pair's numbers (store, "-", device, "-") cannot hold the motif
// unless a store code does.
template<class Table, class Retenir>
void parcourirNumeros(AppDatabase &db, const Table &table, const QString &appareil, const QString &motif,
                      Retenir retenir)
{
    const auto &numero = table.numero();
    const Condition forme{numero.sqlQualifie() + QStringLiteral(" GLOB ?"), {formeDePaire(appareil.size())}};
    std::optional<Condition> suite;
    for (;;) {
        const QStringList lus = numeros(db, table, suite ? *suite && forme : forme, 1);
        if (lus.isEmpty())
            return;
        const QString &lu = lus.front();
        suite = numero.superieur(lu);
        const auto paire = magasinEtAppareil(lu, appareil.size());
        if (!paire)
            continue;
        if (paire->second == appareil) {
            const QString debut = paire->first + motif;
            for (const QString &duJour :
                 numeros(db, table, numero.superieurOuEgal(debut) && numero.inferieur(apres(debut))))
                retenir(duJour);
        }
        suite = numero.superieurOuEgal(apres(paire->first + QLatin1Char('-') + paire->second + QLatin1Char('-')));
    }
}

} // namespace

CompteurTickets::CompteurTickets(ContexteCaisse &contexte)
    : _db(contexte.db())
    , _codeAppareil(contexte.codeAppareil())
{
}

QString CompteurTickets::prochainNumero(const QString &magasinCode, const QDateTime &moment)
{
    const QString jour = moment.toLocalTime().date().toString(QStringLiteral("yyMMdd"));
    const QString cle = QStringLiteral("seq_ticket_") + jour;
    bool lu = false;
    qint64 compteur = _db.lireEtat(cle).value_or(QString()).toLongLong(&lu);
    if (!lu)
        compteur = _plusHautCompteur(jour);
    ++compteur;
    _db.ecrireEtat(cle, QString::number(compteur));
    return magasinCode + QLatin1Char('-') + _codeAppareil + QLatin1Char('-') + jour + QLatin1Char('-')
           + QString::number(compteur).rightJustified(4, QLatin1Char('0'));
}

qint64 CompteurTickets::_plusHautCompteur(const QString &jour)
{
    // Every store of this device counts on the one counter of the day.
    const QString motif = QLatin1Char('-') + _codeAppareil + QLatin1Char('-') + jour + QLatin1Char('-');
    qint64 plusHaut = 0;
    const auto retenir = [&](const QString &numero) {
        const qsizetype position = numero.lastIndexOf(motif);
        if (position < 0)
            return;
        bool lu = false;
        const qint64 compteur = numero.mid(position + motif.size()).toLongLong(&lu);
        if (lu && compteur > plusHaut)
            plusHaut = compteur;
    };
    parcourirNumeros(_db, _db.ventesLocales(), _codeAppareil, motif, retenir);
    parcourirNumeros(_db, _db.ventesSocieteLocales(), _codeAppareil, motif, retenir);
    return plusHaut;
}
