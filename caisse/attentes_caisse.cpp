/*
 * Parks the current basket, takes a parked one back, deletes one or watches their list. Rights,
 * session and basket contents are checked here, while PaniersAttente does the storing and
 * restoring on the same database. Each refusal is thrown before that helper is called, so a
 * refused request leaves both the basket and the parked ones as they were.
 */
#include "caisse/attentes_caisse.h"

#include "data/caisse/caisse_du_poste.h"
#include "caisse/caisse_exception.h"
#include "data/caisse/caisse_paniers_attente.h"
#include "caisse/calcul_panier.h"
#include "caisse/contexte_caisse.h"
#include "caisse/panier_caisse.h"
#include "gestion/droits.h"

AttentesCaisse::AttentesCaisse(ContexteCaisse &contexte, PanierCaisse &panier, CalculPanier &calcul)
    : _contexte(contexte)
    , _db(contexte.db())
    , _panier(panier)
    , _calcul(calcul)
{
}

void AttentesCaisse::mettreEnAttente(const QString &libelle)
{
    _contexte.exigerSessionEtDroit();
    if (!_contexte.aUnDroit({droits::ventes_attente}))
        throw CaisseException(QStringLiteral("droit_insuffisant"),
                              QStringLiteral("Vous n'avez pas le droit de mettre une vente en attente."));
    if (_panier.lignesStockees().empty())
        throw CaisseException(QStringLiteral("panier_vide"), QStringLiteral("Le panier est vide."));
    // The total and the discount are read before the call below, because parking empties the
    // basket they come from.
    const qint64 totalMineur = _calcul.panierCalcule().totaux.totalTtcMineur;
    const qint64 remiseMineur = _panier.remiseGlobale();
    PaniersAttente(_db).mettreEnAttente(_contexte.nouvelUuid(), libelle, totalMineur, remiseMineur,
                                     _contexte.maintenant());
}

void AttentesCaisse::reprendre(const QString &uuid)
{
    _contexte.exigerSessionEtDroit();
    if (!_contexte.aUnDroit({droits::ventes_reprendre}))
        throw CaisseException(QStringLiteral("droit_insuffisant"),
                              QStringLiteral("Vous n'avez pas le droit de reprendre une vente en attente."));
    // Looked up before the basket is tested, so an unknown uuid is reported as such even when the
    // current basket has lines.
    if (!_db.paniersAttenteLocaux().trouver(uuid))
        throw CaisseException(QStringLiteral("attente_inconnue"), QStringLiteral("Vente en attente introuvable."));
    // Never merged: the cashier parks or empties the current basket first.
    if (!_panier.lignesStockees().empty())
        throw CaisseException(QStringLiteral("panier_non_vide"),
                              QStringLiteral("Mettez d'abord le panier en cours en attente ou videz-le."));
    PaniersAttente(_db).reprendre(uuid);
}

// Returns the number of rows deleted; the current basket is not involved.
int AttentesCaisse::supprimer(const QString &uuid)
{
    const auto &paniers = _db.paniersAttenteLocaux();
    return _db.supprimer(paniers, paniers.uuid().egal(uuid));
}

// The caller owns the returned watch. paniersEnAttente decides what the listener receives.
std::unique_ptr<RequeteSurveillee>
AttentesCaisse::observer(std::function<void(const std::vector<PanierAttenteLocal> &)> ecouteur)
{
    const auto &paniers = _db.paniersAttenteLocaux();
    return _db.surveiller(paniers, CaisseDuPoste::paniersEnAttente(paniers), std::move(ecouteur));
}
