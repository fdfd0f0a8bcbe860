#include "sync/purge_historique.h"

#include "data/app_database.h"

#include <QTimeZone>

namespace {

constexpr int moisConserves = 12;

struct Suppression
{
    QString sql;
    QString table;
    int ResultatPurge::*compte;
    bool limiteTexte = false;
};

QString suppressionLiee(const QString &table)
{
    return QStringLiteral("DELETE FROM %1 WHERE vente_uuid IN "
                          "(SELECT uuid FROM ventes_societe_locales WHERE vendu_le < ?)")
        .arg(table);
}

const std::vector<Suppression> &suppressions()
{
    static const std::vector<Suppression> liste = {
        {suppressionLiee(QStringLiteral("vente_lignes_societe_locales")),
         QStringLiteral("vente_lignes_societe_locales"), &ResultatPurge::ventes},
        {suppressionLiee(QStringLiteral("vente_paiements_societe_locaux")),
         QStringLiteral("vente_paiements_societe_locaux"), &ResultatPurge::ventes},
        {suppressionLiee(QStringLiteral("vente_reductions_societe_locales")),
         QStringLiteral("vente_reductions_societe_locales"), &ResultatPurge::ventes},
        {QStringLiteral("DELETE FROM ventes_societe_locales WHERE vendu_le < ?"),
         QStringLiteral("ventes_societe_locales"), &ResultatPurge::ventes},
        {QStringLiteral("DELETE FROM sessions_societe_locales WHERE ouverte_le < ? AND statut <> 'ouverte'"),
         QStringLiteral("sessions_societe_locales"), &ResultatPurge::sessions},
        {QStringLiteral("DELETE FROM mouvements_tresorerie_locaux WHERE cree_le < ?"),
         QStringLiteral("mouvements_tresorerie_locaux"), &ResultatPurge::tresorerie},
        {QStringLiteral("DELETE FROM versements_locaux WHERE cree_le < ?"), QStringLiteral("versements_locaux"),
         &ResultatPurge::tresorerie},
        {QStringLiteral("DELETE FROM operations_tresorerie_attente_locales WHERE cree_le < ? AND statut <> "
                        "'en_attente'"),
         QStringLiteral("operations_tresorerie_attente_locales"), &ResultatPurge::tresorerie},
        // An entry the server sent without a date holds the empty text, which
        // sorts before every date: it is not old, only undated.
        {QStringLiteral("DELETE FROM ecritures_comptables_locales WHERE date_ecriture <> '' AND date_ecriture < ?"),
         QStringLiteral("ecritures_comptables_locales"), &ResultatPurge::compta, true},
        // By the time the server confirmed them: an operation that waited
        // long for the network is kept as long as one confirmed on the day.
        // A refused operation also sets its outflows' flag, hence the state.
        {QStringLiteral("DELETE FROM mouvements_stock_locaux WHERE confirme = 1 AND op_uuid IN "
                        "(SELECT op_uuid FROM outbox_ops WHERE etat = 'confirme' AND termine_le < ?)"),
         QStringLiteral("mouvements_stock_locaux"), &ResultatPurge::sortiesStock},
        {QStringLiteral("DELETE FROM outbox_ops WHERE etat = 'confirme' AND termine_le < ?"),
         QStringLiteral("outbox_ops"), &ResultatPurge::operations},
    };
    return liste;
}

} // namespace

ResultatPurge purgerHistoriqueSociete(AppDatabase &base, const QDateTime &maintenant)
{
    const QDate aujourdhui = maintenant.toUTC().date();
    // Built from year and month so that a day the month lacks rolls into the next one.
    const QDate debutMois(aujourdhui.year() - 1, aujourdhui.month(), 1);
    const QDateTime limite(debutMois.addDays(aujourdhui.day() - 1), QTime(0, 0), QTimeZone::utc());
    const qint64 limiteSecondes = limite.toSecsSinceEpoch();
    const QString limiteCompta = QStringLiteral("%1-01-01").arg(limite.date().year(), 4, 10, QLatin1Char('0'));

    const ResultatPurge resultat = base.transaction([&] {
        ResultatPurge comptes;
        for (const Suppression &suppression : suppressions()) {
            const ValeurSql argument = suppression.limiteTexte ? ValeurSql(limiteCompta) : ValeurSql(limiteSecondes);
            comptes.*suppression.compte += base.executerSql(suppression.sql, {argument}, {suppression.table});
        }
        return comptes;
    });
    const int total = resultat.ventes + resultat.sessions + resultat.tresorerie + resultat.compta
                      + resultat.operations + resultat.sortiesStock;
    if (total > 0)
        base.journaliser(
            QStringLiteral("Historique ancien retiré de cet appareil (%1 enregistrements de plus de %2 mois).")
                .arg(total)
                .arg(moisConserves));
    return resultat;
}
