/*
 * Opens and closes the till session kept in the local database, and works out the cash that should
 * be in the drawer. Opening needs that no session is open; closing needs one open and an empty
 * basket. Each writes its row and queues the matching operation inside one transaction. Closing
 * and the standalone expected-cash figure share two helpers, one picking the session's valid sales
 * and the other adding their cash to the float, so both figures follow the same rule.
 */
#include "caisse/sessions_caisse.h"

#include "data/caisse/caisse_du_poste.h"
#include "caisse/caisse_exception.h"
#include "caisse/contexte_caisse.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie.h"
#include "caisse/panier_caisse.h"
#include "domain/moyens_paiement.h"
#include "domain/payloads.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"

SessionsCaisse::SessionsCaisse(ContexteCaisse &contexte, PanierCaisse &panier)
    : _contexte(contexte)
    , _db(contexte.db())
    , _panier(panier)
{
}

SessionCaisseLocale SessionsCaisse::ouvrir(qint64 fondInitialMineur)
{
    if (!_contexte.aUnDroit({droits::session_open, droits::vente_create, droits::mobile_vente}))
        throw CaisseException(QStringLiteral("droit_insuffisant"),
                              QStringLiteral("Vous n'avez pas le droit d'ouvrir une session de caisse."));
    // Zero is accepted, for a drawer that starts empty; only a negative float is refused. Like the
    // other checks, this one runs before the transaction, so a refusal writes nothing.
    if (fondInitialMineur < 0)
        throw CaisseException(QStringLiteral("montant_invalide"),
                              QStringLiteral("Le fond de caisse ne peut pas être négatif."));
    if (_contexte.sessionOuverte())
        throw CaisseException(QStringLiteral("session_deja_ouverte"), QStringLiteral("Une session est déjà ouverte."));
    const Monnaie monnaie = _contexte.monnaie();
    const auto magasins = _contexte.magasinsUtilisables();
    // Must come before the transaction: the new row takes its store code from the first element,
    // which an empty list does not have.
    if (magasins.empty())
        throw CaisseException(QStringLiteral("magasin_absent"),
                              QStringLiteral("Aucun magasin : lancez d'abord le chargement initial."));

    return _db.transaction([&] {
        // Built once, then used for the row, the queued payload and the returned value, so that
        // all three carry the same uuid, store and opening time.
        const SessionCaisseLocale session({.uuid = _contexte.nouvelUuid(),
                                           .magasinCode = *magasins.front().code(),
                                           .deviseCode = monnaie.code(),
                                           .fondInitialMineur = fondInitialMineur,
                                           .statut = texteDe(SessionCaisseLocaleStatut::ouverte),
                                           .ouverteLe = _contexte.maintenant()});
        _db.inserer(_db.sessionsCaisseLocales(), session);
        _contexte.enfiler(types_operation::session_ouvrir, payloadSessionOuvrir(session, monnaie));
        return session;
    });
}

ResultatFermeture SessionsCaisse::fermer(qint64 declareMineur)
{
    const auto session = _contexte.sessionOuverte();
    if (!session)
        throw CaisseException(QStringLiteral("session_absente"), QStringLiteral("Aucune session ouverte."));
    if (declareMineur < 0)
        throw CaisseException(QStringLiteral("montant_invalide"),
                              QStringLiteral("Le montant compté ne peut pas être négatif."));
    // The test is on the stored lines, whatever their price or quantity: a single one is enough to
    // keep the session open.
    if (!_panier.lignesStockees().empty())
        throw CaisseException(QStringLiteral("panier_non_vide"),
                              QStringLiteral("Videz ou encaissez le panier avant de fermer la session."));
    const Monnaie monnaie = _contexte.monnaie();

    // The sales are counted where the closing is written, after its time is
    // taken: one paid meanwhile cannot be missing from the expected cash.
    return _db.transaction([&] {
        // One instant serves both the row and the queued payload, which therefore agree on the
        // closing time.
        const QDateTime fermeeLe = _contexte.maintenant();
        const auto ventes = _ventesValides(session->uuid());
        ResultatFermeture resultat;
        resultat.attendu = _especesDesVentes(*session, ventes);
        resultat.declare = declareMineur;
        resultat.nbVentes = static_cast<qint64>(ventes.size());
        const QString ca = QStringLiteral("le chiffre d'affaires");
        // The turnover adds each sale's full total whatever the means of payment, while the
        // expected cash takes cash rows only, so the two figures are not meant to match.
        for (const VenteLocale &vente : ventes)
            resultat.ca = CalculMonnaie::somme(resultat.ca, vente.totalMineur(), ca);
        const auto &sessions = _db.sessionsCaisseLocales();
        const auto fermeture = CaisseDuPoste::fermeture(fermeeLe, declareMineur, resultat.attendu);
        // Read back from the values about to be stored, so the caller and the row get the same
        // difference. With 16500 expected and 16000 counted, cash is missing and the figure is
        // negative.
        resultat.ecart = *fermeture.ecartMineur.valeur();
        _db.mettreAJour(sessions, fermeture, sessions.uuid().egal(session->uuid()));
        _contexte.enfiler(types_operation::session_fermer,
                          payloadSessionFermer(declareMineur, fermeeLe, monnaie, session->uuid()));
        return resultat;
    });
}

qint64 SessionsCaisse::especesAttendues(const SessionCaisseLocale &session)
{
    // Reads the sales again at each call, so the figure follows the sales recorded since the last
    // one.
    return _especesDesVentes(session, _ventesValides(session.uuid()));
}

std::vector<VenteLocale> SessionsCaisse::_ventesValides(const QString &sessionUuid)
{
    const auto &ventes = _db.ventesLocales();
    // A sale in another status is left out here, and so counts neither in the number of sales, nor
    // in the turnover, nor in the expected cash.
    return _db.selectionner(ventes, {.condition = ventes.sessionUuid().egal(sessionUuid)
                                                  && ventes.statut().egal(texteDe(VenteLocaleStatut::valide))});
}

qint64 SessionsCaisse::_especesDesVentes(const SessionCaisseLocale &session, const std::vector<VenteLocale> &ventes)
{
    // The sum starts from the float: 10000 at opening, with cash rows of 2500 and 4000, gives
    // 16500.
    qint64 especes = session.fondInitialMineur();
    // Without a sale there is no payment to look for: the float is the whole answer, and no query
    // is made with an empty list of uuids.
    if (ventes.empty())
        return especes;
    std::vector<QString> uuids;
    uuids.reserve(ventes.size());
    for (const VenteLocale &vente : ventes)
        uuids.push_back(vente.uuid());
    // What a cash row holds is what stayed in the drawer: the change is
    // already taken off.
    const auto &paiements = _db.ventePaiementsLocaux();
    for (const VentePaiementLocal &paiement :
         _db.selectionner(paiements, {.condition = paiements.venteUuid().dans(uuids)
                                                   && paiements.moyenCode().egal(moyens_paiement::especes)}))
        especes = CalculMonnaie::somme(especes, paiement.montantMineur(), QStringLiteral("les espèces attendues"));
    return especes;
}

std::vector<SessionCaisseLocale> SessionsCaisse::sessionsFermees()
{
    const auto &sessions = _db.sessionsCaisseLocales();
    // The sort comes before the limit, so it is the oldest closings that drop out once there are
    // more than 60.
    return _db.selectionner(sessions, {.condition = sessions.statut().egal(texteDe(SessionCaisseLocaleStatut::fermee)),
                                       .ordre = {sessions.fermeeLe().decroissant()},
                                       .limite = 60});
}
