/*
 * Shows what is owed to suppliers on validated delivery notes. The constructor registers the row
 * builder and follows two local tables, whose rows arrive in _bons and _fournisseurs. _lignes()
 * then works from those two vectors alone, joining notes to supplier names by identifier and
 * giving each note an action that pays it through paiementsDe(session).
 */
#include "ui/tresorerie/dettes_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "session/session_controller.h"
#include "tresorerie/paiements_service.h"
#include "tresorerie/soldes_ouverts.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/tresorerie/reglements_de.h"

#include <QHash>

DettesPage::DettesPage(SessionController &session, QWidget *parent)
    : PageSoldesOuverts(session, QStringLiteral("dettes"), QStringLiteral("Dettes fournisseurs"),
                        QStringLiteral("Aucune dette envers les fournisseurs."), parent)
{
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    // Without a database nothing is followed: both vectors stay empty and the rows are built from
    // no data.
    if (AppDatabase *db = session.db()) {
        const auto &bons = db->bonsLivraisonLocaux();
        suivre(*db, bons,
               {.condition = bons.statut().egal(texteDe(BonLivraisonLocalStatut::valide)),
                .ordre = {bons.dateValidation().decroissant()}},
               _bons);
        suivre(*db, db->fournisseursLocaux(), {}, _fournisseurs);
    }
    montrerSansCharger();
}

std::vector<QWidget *> DettesPage::_lignes(const QSet<QString> &enAttente)
{
    // Read again at each build, and before the rows, because the closure below formats its amounts
    // with _monnaie.
    _monnaie = monnaieSession(_session);
    QHash<QString, QString> noms;
    for (const FournisseurLocal &f : _fournisseurs)
        noms.insert(f.uuid(), f.nom());
    const SoldesOuverts<BonLivraisonLocal> soldes = dettesOuvertes(_bons);
    SessionController &session = _session;
    // The payment action runs long after this call, so it keeps its own copy of uuid and no
    // reference to the note.
    const auto ligne = [this, &session](const BonLivraisonLocal &b, const QString &nom) {
        const QString uuid = b.uuid();
        const qint64 reste = resteDu(b);
        return DuAffiche{
            .uuid = uuid,
            .titre = (b.codeBl().value_or(QString()) + QLatin1Char(' ') + b.numbl()).trimmed(),
            .sousTitre = FormatFr::dateIso(b.dateBl()) + QStringLiteral("  -  total ") + _monnaie.formater(b.montantTtcMineur())
                         + QStringLiteral("  -  payé ") + _monnaie.formater(b.montantPayeMineur()),
            .resteMineur = reste,
            .payer = payer(
                [&session, uuid](qint64 montant, const QString &mode, const QString &jour, const QString &ref) {
                    // The service takes the day before the means, the reverse of the action's
                    // parameters. Both are strings, so a swap would still compile.
                    paiementsDe(session).payerDette(uuid, jour, mode, montant, ref);
                },
                reste, nom + QStringLiteral(" - ") + b.numbl(), QStringLiteral("Payer le fournisseur"))};
    };
    return lignesSoldes(QStringLiteral("Total à payer"), soldes.totalMineur, false,
                        groupes(soldes, noms, QStringLiteral("Fournisseur inconnu"), QStringLiteral("bon de livraison"),
                                QStringLiteral("bons de livraison"),
                                ligne),
                        enAttente);
}
