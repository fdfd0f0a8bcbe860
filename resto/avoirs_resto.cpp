/*
 * Issues credit notes on lines of paid orders and feeds the screens that list them. generer does
 * its reads, refusals and write in one transaction, so nothing can change between a check and the
 * insert that relies on it. The two observers run no check of rights; they hand the listener to a
 * database watch and give the caller ownership of that watch.
 */
#include "resto/avoirs_resto.h"

#include "data/instantane_annulation.h"
#include "data/requete_surveillee.h"
#include "data/resto/resto_commandes_etats.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "resto/horodatage_resto.h"
#include "resto/refus_resto.h"

namespace {

using Etats = RestoCommandesEtats;
using Json = nlohmann::ordered_json;

constexpr qint64 commandesPayeesMax = 60;

} // namespace

AvoirsResto::AvoirsResto(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}

QString AvoirsResto::generer(const QString &detail, const QString &ligneUuid, const QString &motifUuid)
{
    // The right is checked before the transaction opens, so a refused user never takes the lock.
    _contexte.exiger({droits::resto_ventes_generer_avoir});
    // Read under the write lock: a credit note another writer just made on
    // the same line counts.
    return _db.transaction([&] {
        const auto ligne = _db.commandeRestoLignesLocales().trouver(ligneUuid);
        // The order is reached through its line, so an unknown line, a missing order and an unpaid
        // order all end in the same refusal.
        const auto commande = ligne ? _db.commandesRestoLocales().trouver(ligne->commandeUuid()) : std::nullopt;
        if (!commande || commande->statut() != Etats::payee)
            throw refusResto(RefusResto::venteNonFacturee);
        // A paid order can still hold cancelled lines, which is why the line's own state is tested
        // too.
        if (ligne->statut() != Etats::encours)
            throw refusResto(RefusResto::ligneAnnulee);
        const auto &avoirs = _db.avoirsRestoLocaux();
        // One existing credit note on the line is enough to refuse, whatever its reason or author.
        if (_db.premier(avoirs, {.condition = avoirs.ligneUuid().egal(ligneUuid)}))
            throw refusResto(RefusResto::avoirDejaGenere);
        const auto motif = _db.motifsAnnulationLocaux().trouver(motifUuid);
        // A reason switched off is refused like an unknown one, even if a screen still offers it.
        if (!motif || !motif->actif())
            throw refusResto(RefusResto::motifInconnu);
        // Only "autre" asks for a precision; what was typed beside any other
        // reason is dropped.
        std::optional<QString> precision;
        if (motif->code() == QLatin1String("autre")) {
            // Trimmed before the test, so a detail made of spaces counts as missing.
            precision = detail.trimmed();
            if (precision->isEmpty())
                throw refusResto(RefusResto::precisionRequise);
        }
        // Drawn once: the payload, the snapshot, the row and the returned value must all name the
        // same credit note.
        const QString uuid = _contexte.nouvelUuid();
        Json payload = {{"uuid", uuid.toStdString()},
                        {"ligne_uuid", ligneUuid.toStdString()},
                        {"motif_uuid", motifUuid.toStdString()}};
        // The key is left out, not sent as null, when the reason takes no precision.
        if (precision)
            payload["detail"] = precision->toStdString();
        // The amount is the line's stored total, not a parameter, so a caller cannot credit a
        // different sum. It goes into the local row only; the payload carries no amount.
        const AvoirsRestoLocauxCompanion avoir = AvoirsRestoLocauxCompanion::insert(
            uuid, ligneUuid, ligne->totalMineur(), motifUuid,
            {.detail = precision,
             .auteur = _db.lireEtat(QStringLiteral("utilisateur_nom")),
             .creeLe = momentIsoLocal(_contexte.maintenant())});
        // The snapshot is empty because the credit note did not exist before.
        _contexte.operer(types_operation::resto_avoir_creer, std::move(payload),
                         InstantaneAnnulation::multi({InstantaneAnnulation::entree(avoirs, uuid, std::nullopt)}),
                         [&] { _db.inserer(avoirs, avoir); });
        return uuid;
    });
}

std::unique_ptr<RequeteSurveillee>
AvoirsResto::observer(std::function<void(const std::vector<AvoirRestoLocal> &)> ecouteur)
{
    const auto &avoirs = _db.avoirsRestoLocaux();
    return _db.surveiller(avoirs, {.ordre = {avoirs.creeLe().decroissant()}}, std::move(ecouteur));
}

std::unique_ptr<RequeteSurveillee>
AvoirsResto::observerCommandesPayees(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur)
{
    const auto &commandes = _db.commandesRestoLocales();
    // The descending order also decides what the limit keeps: without it, the 60 rows kept would
    // not be the latest ones.
    return _db.surveiller(commandes,
                          {.condition = commandes.statut().egal(QString(Etats::payee)),
                           .ordre = {commandes.creeLe().decroissant()},
                           .limite = commandesPayeesMax},
                          std::move(ecouteur));
}
