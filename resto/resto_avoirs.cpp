/*
 * Creates credit notes for single lines of paid restaurant orders, and watches the lists of credit
 * notes and paid orders. Creation runs in one transaction: it loads the line, its order and the
 * reason, refuses at the first failed check, then hands the payload, the snapshot and the insert
 * to _operer together. The two watched queries only read, newest first, and pass their rows to the
 * listener.
 */
#include "resto/resto_suite_service.h"

#include "data/requete_surveillee.h"
#include "data/resto/resto_commandes_etats.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

namespace {

using Etats = RestoCommandesEtats;

// Throws, so the code after a check runs only when that check passed and can use the optionals it
// tested.
[[noreturn]] void refuser(const char *code, const QString &message)
{
    throw GestionException(QString::fromLatin1(code), message);
}

constexpr qint64 commandesPayeesMax = 60;

} // namespace

QString RestoSuiteService::genererAvoir(const QString &detail, const QString &ligneUuid, const QString &motifUuid)
{
    _exiger({droits::resto_ventes_generer_avoir});
    // Read under the write lock: a credit note another writer just made on
    // the same line counts.
    return _db.transaction([&] {
        const auto ligne = _db.commandeRestoLignesLocales().trouver(ligneUuid);
        // A missing line leaves the order empty too, and the next check refuses both cases with
        // one message. Past that check, line and order are both known to exist.
        const auto commande = ligne ? _db.commandesRestoLocales().trouver(ligne->commandeUuid()) : std::nullopt;
        if (!commande || commande->statut() != Etats::payee)
            refuser("vente_non_facturee", QStringLiteral("Un avoir ne se génère que sur une vente déjà facturée."));
        if (ligne->statut() != Etats::encours)
            refuser("ligne_annulee", QStringLiteral("Cet article était déjà annulé."));
        const auto &avoirs = _db.avoirsRestoLocaux();
        // A line takes one credit note at most, whatever reason the earlier one gave.
        if (_db.premier(avoirs, {.condition = avoirs.ligneUuid().egal(ligneUuid)}))
            refuser("avoir_deja_genere", QStringLiteral("Un avoir a déjà été généré pour cet article."));
        const auto motif = _db.motifsAnnulationLocaux().trouver(motifUuid);
        if (!motif || !motif->actif())
            refuser("motif_inconnu", QStringLiteral("Motif d'annulation inconnu ou inactif."));
        // Only "autre" asks for a precision; what was typed beside any other
        // reason is dropped.
        std::optional<QString> precision;
        if (motif->code() == QLatin1String("autre")) {
            // Trimmed before the test, so a text made only of spaces is refused as empty.
            precision = detail.trimmed();
            if (precision->isEmpty())
                refuser("motif_requis", QStringLiteral("Précisez le motif (« Autre »)."));
        }
        const QString uuid = _uuid();
        Json payload = {{"uuid", uuid.toStdString()},
                        {"ligne_uuid", ligneUuid.toStdString()},
                        {"motif_uuid", motifUuid.toStdString()}};
        // The key is left out altogether when there is no precision, rather than sent as null.
        if (precision)
            payload["detail"] = precision->toStdString();
        // The credit covers the line's whole stored total. That amount is kept in the local row
        // only; the payload names the line and the reason without it.
        const AvoirsRestoLocauxCompanion avoir = AvoirsRestoLocauxCompanion::insert(
            uuid, ligneUuid, ligne->totalMineur(), motifUuid,
            {.detail = precision, .auteur = _db.lireEtat(QStringLiteral("utilisateur_nom")), .creeLe = _maintenantIso()});
        // The empty previous state marks the credit note as a row that did not exist before.
        _operer(types_operation::resto_avoir_creer, std::move(payload), {_snap(avoirs, uuid, std::nullopt)},
                [&] { _db.inserer(avoirs, avoir); });
        return uuid;
    });
}

std::unique_ptr<RequeteSurveillee>
RestoSuiteService::observerAvoirs(std::function<void(const std::vector<AvoirRestoLocal> &)> ecouteur)
{
    const auto &avoirs = _db.avoirsRestoLocaux();
    return _db.surveiller(avoirs, {.ordre = {avoirs.creeLe().decroissant()}}, std::move(ecouteur));
}

std::unique_ptr<RequeteSurveillee>
RestoSuiteService::observerCommandesPayees(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur)
{
    const auto &commandes = _db.commandesRestoLocales();
    // Sorting comes before the limit, so the 60 rows kept are the latest paid orders and older
    // ones drop out of the list.
    return _db.surveiller(commandes,
                          {.condition = commandes.statut().egal(QString(Etats::payee)),
                           .ordre = {commandes.creeLe().decroissant()},
                           .limite = commandesPayeesMax},
                          std::move(ecouteur));
}
