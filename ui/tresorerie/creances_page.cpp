/*
 * Lists the open balances of credit sales, grouped by customer, with a payment action on each
 * sale. Two followed tables fill _creances and _clients, and _lignes computes balances, names and
 * rows afresh from them at each call. Collecting goes through the service from paiementsDe and
 * does not alter these vectors directly.
 */
#include "ui/tresorerie/creances_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "session/session_controller.h"
#include "tresorerie/paiements_service.h"
#include "tresorerie/soldes_ouverts.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/tresorerie/reglements_de.h"

#include <QHash>

CreancesPage::CreancesPage(SessionController &session, QWidget *parent)
    : PageSoldesOuverts(session, QStringLiteral("creances"), QStringLiteral("Créances clients"),
                        QStringLiteral("Aucune créance à encaisser."), parent)
{
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    if (AppDatabase *db = session.db()) {
        const auto &creances = db->creancesClientsLocales();
        suivre(*db, creances, {.ordre = {creances.dateVente().decroissant()}}, _creances);
        // No order is asked for, because _lignes only turns the customers into a lookup table.
        suivre(*db, db->clientsLocaux(), {}, _clients);
    }
    montrerSansCharger();
}

std::vector<QWidget *> CreancesPage::_lignes(const QSet<QString> &enAttente)
{
    // Read again at each build and before any row, since the row lambda formats its amounts with
    // it.
    _monnaie = monnaieSession(_session);
    QHash<QString, QString> noms;
    for (const ClientLocal &c : _clients)
        noms.insert(c.uuid(), c.nom());
    const SoldesOuverts<CreanceClientLocale> soldes = creancesOuvertes(_creances);
    // Lets the payment callback capture the session and a copied uuid instead of this page or the
    // sale, so it depends on neither still being there.
    SessionController &session = _session;
    const auto ligne = [this, &session](const CreanceClientLocale &c, const QString &nom) {
        const QString uuid = c.uuid();
        // The same remainder is displayed and handed to payer, so the row and the payment entry
        // start from one figure.
        const qint64 reste = resteDu(c);
        return DuAffiche{
            .uuid = uuid,
            .titre = QStringLiteral("Vente ") + c.numeroVente(),
            .sousTitre = FormatFr::dateIso(c.dateVente()) + QStringLiteral("  -  total ") + _monnaie.formater(c.montantMineur())
                         + QStringLiteral("  -  réglé ") + _monnaie.formater(c.montantRegleMineur()),
            .resteMineur = reste,
            .payer = payer(
                [&session, uuid](qint64 montant, const QString &mode, const QString &jour, const QString &ref) {
                    paiementsDe(session).encaisserCreance(uuid, jour, mode, montant, ref);
                },
                reste, nom + QStringLiteral(" - vente ") + c.numeroVente(), QStringLiteral("Encaisser"))};
    };
    return lignesSoldes(QStringLiteral("Total à encaisser"), soldes.totalMineur, true,
                        groupes(soldes, noms, QStringLiteral("Client inconnu"), QStringLiteral("vente à crédit"),
                                QStringLiteral("ventes à crédit"), ligne),
                        enAttente);
}
