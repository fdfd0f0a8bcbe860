/*
 * Sets the discount of one basket line or of the whole basket, once the session, the right and the
 * bounds have been checked in that order. The upper bound comes from the basket as CalculPanier
 * works it out, and a refusal is thrown before anything is written. A line's discount goes
 * straight to its row, the global one through PanierCaisse.
 */
#include "caisse/remises_panier.h"

#include "caisse/caisse_exception.h"
#include "caisse/calcul_panier.h"
#include "caisse/contexte_caisse.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie.h"
#include "caisse/panier_caisse.h"
#include "gestion/droits.h"

#include <algorithm>

namespace {

CaisseException sansDroitDeRemise()
{
    return CaisseException(QStringLiteral("droit_insuffisant"),
                           QStringLiteral("Vous n'avez pas le droit d'appliquer des remises."));
}

} // namespace

RemisesPanier::RemisesPanier(ContexteCaisse &contexte, PanierCaisse &panier, CalculPanier &calcul)
    : _contexte(contexte)
    , _db(contexte.db())
    , _panier(panier)
    , _calcul(calcul)
{
}

void RemisesPanier::appliquerRemiseLigne(const QString &ligneUuid, qint64 remiseMineur)
{
    _contexte.exigerSessionEtDroit();
    if (!_contexte.aUnDroit({droits::ventes_remise, droits::ventes_negociation_unitaire}))
        throw sansDroitDeRemise();
    const auto &lignes = _db.panierLignesLocales();
    const auto trouvee = lignes.trouver(ligneUuid);
    if (!trouvee)
        throw CaisseException(QStringLiteral("ligne_inconnue"), QStringLiteral("Article introuvable dans le panier."));
    const PanierLigneLocale &stockee = *trouvee;

    const auto prixees = _calcul.lignes();
    const auto prixee = std::find_if(prixees.begin(), prixees.end(),
                                     [&](const LignePanier &ligne) { return ligne.uuid() == ligneUuid; });
    // The calculated price comes first because it can differ from the catalogue price stored; the
    // latter serves only when the calculated basket does not hold the line.
    const qint64 prix = prixee != prixees.end() ? prixee->prixMineur() : stockee.prixUnitaireMineur();
    // The line's present discount does not lower the bound: 2000 thousandths at a calculated price
    // of 450 allow up to 900, even if the stored price is 500.
    const qint64 borne = std::max<qint64>(
        CalculMonnaie::montantLigne(stockee.quantiteMilli(), prix, QStringLiteral("le montant de la ligne")), 0);
    // Both ends are accepted: 0 takes the discount away, and the bound itself brings the line to
    // 0.
    if (remiseMineur < 0 || remiseMineur > borne) {
        const Monnaie monnaie = _contexte.monnaie();
        throw CaisseException(QStringLiteral("remise_invalide"),
                              QStringLiteral("La remise doit être comprise entre 0 et ") + monnaie.formater(borne)
                                  + QStringLiteral(" (montant de la ligne)."));
    }
    _db.mettreAJour(lignes, PanierLignesLocalesCompanion{.remiseMineur = remiseMineur}, lignes.uuid().egal(ligneUuid));
}

void RemisesPanier::definirRemiseTotale(qint64 remiseMineur)
{
    _contexte.exigerSessionEtDroit();
    if (!_contexte.aUnDroit({droits::ventes_remise, droits::ventes_negociation_total}))
        throw sansDroitDeRemise();
    if (remiseMineur < 0)
        throw CaisseException(QStringLiteral("remise_invalide"), QStringLiteral("La remise ne peut pas être négative."));
    const PanierCalcule calcule = _calcul.panierCalcule();
    // The discount in force is already off the total, so it is added back before comparing: with
    // 9000 left after a discount of 1000, the new one, which replaces it, may go up to 10000.
    if (remiseMineur > CalculMonnaie::somme(calcule.totaux.totalTtcMineur, calcule.remiseEffective,
                                            QStringLiteral("le total de la vente")))
        throw CaisseException(QStringLiteral("remise_invalide"), QStringLiteral("La remise dépasse le total de la vente."));
    _panier.ecrireRemiseGlobale(remiseMineur);
}
