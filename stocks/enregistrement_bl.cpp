/*
 * Saves a delivery note draft from a form: it checks the input, builds the rows in memory, then
 * writes them in one operation. executer runs the steps in a fixed order, since later ones read
 * members that earlier ones filled: the products and the date, the note's uuid and supplier, the
 * order's lines, the grouped entries. From these come two lists, _construites for the local rows
 * and _lignesPayload for what is sent. Only _ecrire changes the database, and it reads the stored
 * note again before doing so.
 */
#include "stocks/enregistrement_bl.h"

#include "data/achats/achats_livraisons.h"
#include "data/instantane_annulation.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "stocks/dates_stock.h"
#include "stocks/lectures_stock.h"
#include "stocks/refus_stock.h"
#include "data/tables/achats_commandes.h"

#include <QSet>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

constexpr int longueurNumero = 100;

bool estBrouillon(const BonLivraisonLocal &bon)
{
    return bon.statut() == AchatsLivraisons::encours;
}

// Thousandths times a price per unit, rounded half up to a minor unit; a
// negative result counts as nothing.
qint64 totalLigne(qint64 prix, qint64 quantiteMilli, const QString &quoi)
{
    // 333 at 1500 thousandths is 499500; adding 500 and dividing by 1000 gives 500, the half
    // rounded up.
    const qint64 total = CalculMonnaie::somme(CalculMonnaie::produit(prix, quantiteMilli, quoi), 500, quoi) / 1000;
    return std::max<qint64>(total, 0);
}

Json jsonOptionnel(const std::optional<QString> &texte)
{
    return texte ? Json(texte->toStdString()) : Json();
}

} // namespace

EnregistrementBl::EnregistrementBl(const ContexteLocal &contexte, const LecturesStock &lectures, Saisie saisie)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
    , _saisie(std::move(saisie))
{
}

QString EnregistrementBl::executer()
{
    _contexte.exiger({droits::livraisons_create});
    _verifierSaisie();
    _verifierBon();
    _reprendreCommande();
    _regrouperSaisies();
    _construireLignes();
    // _construites and _lignesPayload are appended to and not cleared, so an object serves for one
    // call of executer.
    _ecrire(_payload());
    return _uuid;
}

void EnregistrementBl::_verifierSaisie()
{
    _numero = _saisie.numbl.trimmed();
    if (_numero.isEmpty())
        throw refusStock(RefusStock::numblRequis);
    if (_numero.size() > longueurNumero)
        throw refusStock(RefusStock::numblTropLong);
    const auto jour = jourIso(_saisie.dateBl);
    if (!jour)
        throw refusStock(RefusStock::dateLivraisonInvalide);
    _jour = *jour;

    for (const LigneBlSaisie &ligne : _saisie.lignes) {
        if (ligne.quantiteLivreeMilli < 0)
            throw refusStock(RefusStock::quantiteLivreeNegative);
        if (ligne.puAchatHtMineur < 0)
            throw refusStock(RefusStock::prixNegatif);
        // Read before the expiry check so that its refusal can name the product; the refusal of an
        // unknown product comes after it.
        auto produit = _lectures.produit(ligne.produitUuid);
        if (ligne.quantiteLivreeMilli > 0 && (!ligne.datePeremption || !jourIso(*ligne.datePeremption)))
            throw refusStock(RefusStock::datePeremptionRequise,
                             {produit ? produit->libelle() : QStringLiteral("un article livré")});
        if (!produit)
            throw refusStock(RefusStock::produitNonTrouve);
        // _construireLignes dereferences its lookups in this map without a test, which holds
        // because each entered product is put here.
        _produits.insert(ligne.produitUuid, std::move(*produit));
    }
}

void EnregistrementBl::_verifierBon()
{
    _existant = _saisie.uuid ? _lectures.bl(*_saisie.uuid) : std::nullopt;
    if (_existant && !estBrouillon(*_existant))
        throw refusStock(RefusStock::blNonModifiable);
    // A given uuid that finds no note is not reused: the note gets a new one.
    _uuid = _existant ? _existant->uuid() : _contexte.nouvelUuid();
    // A stored draft keeps its supplier, whatever the form says.
    _fournisseur = _existant ? _existant->fournisseurUuid() : _saisie.fournisseurUuid;
    if (!_lectures.fournisseur(_fournisseur))
        throw refusStock(RefusStock::fournisseurInconnu);

    // The note's own year: a note dated last year entered today does not
    // meet this year's numbers.
    const auto &bons = _db.bonsLivraisonLocaux();
    const QString annee = QStringLiteral("%1").arg(_jour.year(), 4, 10, QLatin1Char('0'));
    for (const BonLivraisonLocal &autre :
         _db.selectionner(bons, {.condition = bons.fournisseurUuid().egal(_fournisseur) && bons.uuid().different(_uuid)
                                     && bons.statut().different(QString(AchatsLivraisons::annuler))})) {
        // The stored number is trimmed like the entered one, so spaces around it don't hide a
        // duplicate. The query has already left out cancelled notes and the draft itself, which
        // would otherwise block its own later saves.
        if (autre.numbl().trimmed() == _numero && autre.dateBl().startsWith(annee))
            throw refusStock(RefusStock::numeroBlExiste);
    }
}

void EnregistrementBl::_reprendreCommande()
{
    // A stored draft ignores the order given: _reprise and _lignesCommande stay empty, and _ecrire
    // relies on that to know a first save from an order.
    if (_existant || !_saisie.commandeUuid)
        return;
    _reprise = _lectures.commande(*_saisie.commandeUuid);
    if (!_reprise)
        throw refusStock(RefusStock::commandeReprise);
    if (lireCommandeLocaleStatut(_reprise->statut()) != CommandeLocaleStatut::valide)
        throw refusStock(RefusStock::commandeNonLivrable);
    _lignesCommande = _lectures.detailsCommande(*_saisie.commandeUuid);
}

void EnregistrementBl::_regrouperSaisies()
{
    for (const LigneBlSaisie &ligne : _saisie.lignes) {
        // A entered with 2, B with 1, then A with 5 becomes A with 5 and B with 1; the quantities
        // aren't added up.
        if (const auto place = _placeSaisie.constFind(ligne.produitUuid); place != _placeSaisie.cend()) {
            _saisies[*place] = ligne;
            continue;
        }
        _placeSaisie.insert(ligne.produitUuid, _saisies.size());
        _saisies.push_back(ligne);
    }
}

// The uuid is remembered at the first request, so the stored row and the sent line of a product
// share it. _stockeeParProduit must be filled before that, else a stored line would be replaced
// under a new uuid instead of updated.
QString EnregistrementBl::_cle(const QString &produitUuid)
{
    auto trouvee = _cles.find(produitUuid);
    if (trouvee == _cles.end()) {
        const AchatLocal *stockee = _stockeeParProduit.value(produitUuid, nullptr);
        trouvee = _cles.insert(produitUuid, stockee ? stockee->uuid() : _contexte.nouvelUuid());
    }
    return *trouvee;
}

void EnregistrementBl::_construireLignes()
{
    if (_existant)
        _lignesAvant = _lectures.achats(_uuid);
    for (const AchatLocal &ligne : _lignesAvant)
        _stockeeParProduit.insert(ligne.produitUuid(), &ligne);

    QSet<QString> produitsCommande;
    for (const CommandeDetailLocal &detail : _lignesCommande) {
        produitsCommande.insert(detail.produitUuid());
        // Nothing delivered is nothing owed: the totals wait for a quantity.
        AchatLocal deLaCommande({.uuid = _cle(detail.produitUuid()),
                                 .bonlivraisonUuid = _uuid,
                                 .produitUuid = detail.produitUuid(),
                                 .quantiteCommandeeMilli = detail.quantiteMilli(),
                                 .quantiteLivreeMilli = 0,
                                 .puAchatHtMineur = detail.puAchatHtMineur(),
                                 .puAchatTtcMineur = detail.puAchatTtcMineur(),
                                 .totalHtMineur = 0,
                                 .totalTtcMineur = 0,
                                 .statut = QString(AchatsLivraisons::encours)});
        // An entered line of the order keeps the order's quantity as the ordered one, but takes
        // its price and delivered quantity from the form.
        if (const auto place = _placeSaisie.constFind(detail.produitUuid()); place != _placeSaisie.cend()) {
            const LigneBlSaisie &saisie = _saisies[*place];
            _construites.push_back(
                _construireAchat(*_produits.constFind(saisie.produitUuid), saisie, deLaCommande, std::nullopt));
        } else {
            _construites.push_back(std::move(deLaCommande));
        }
    }
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    // Turns minor units into the amounts sent: with two decimals it is 100, and 1250 goes out as
    // 12.5.
    const double unite = std::pow(10.0, double(monnaie.decimales()));
    for (const LigneBlSaisie &saisie : _saisies) {
        const QString cleLigne = _cle(saisie.produitUuid);
        if (!produitsCommande.contains(saisie.produitUuid)) {
            const AchatLocal *stockee = _stockeeParProduit.value(saisie.produitUuid, nullptr);
            _construites.push_back(_construireAchat(*_produits.constFind(saisie.produitUuid), saisie,
                                                    stockee ? std::optional(*stockee) : std::nullopt, cleLigne));
        }
        // Each grouped entry is sent, on the order or not; an order line that wasn't entered is
        // stored but stays out of the payload.
        _lignesPayload.push_back({{"uuid", cleLigne.toStdString()},
                                  {"produit_uuid", saisie.produitUuid.toStdString()},
                                  {"quantite_livree", double(saisie.quantiteLivreeMilli) / 1000.0},
                                  {"date_peremption", jsonOptionnel(saisie.datePeremption)},
                                  {"pu_achat_ht", double(saisie.puAchatHtMineur) / unite}});
    }
}

qint64 EnregistrementBl::_tvaBp(const ProduitLocal &produit) const
{
    if (!produit.tvaCode())
        return 0;
    const auto tva = _db.tvasLocales().trouver(*produit.tvaCode());
    // No VAT code and a code without a stored rate both count as 0, so the price with tax equals
    // the price without.
    return tva ? CalculMonnaie::tauxCentiemes(tva->taux(), QStringLiteral("le taux de TVA")) : 0;
}

AchatLocal EnregistrementBl::_construireAchat(const ProduitLocal &produit, const LigneBlSaisie &saisie,
                                              const std::optional<AchatLocal> &precedente,
                                              const std::optional<QString> &proposee)
{
    const QString quoi = QStringLiteral("le total d'une ligne du bon de livraison");
    const qint64 taux = _tvaBp(produit);
    const qint64 prix = saisie.puAchatHtMineur;
    // A price of 999 at 2000 basis points gives 11988000; adding 5000 and dividing by 10000 gives
    // 1199. The total with tax starts from this rounded price, so it can differ slightly from the
    // untaxed total raised by the rate.
    const qint64 prixTtc =
        CalculMonnaie::somme(CalculMonnaie::produit(prix, 10000 + taux, quoi), 5000, quoi) / 10000;
    // Ordered and remaining quantities come from the previous line alone: a product the note
    // didn't have gets 0 ordered and no remainder.
    return AchatLocal({.uuid = precedente ? precedente->uuid() : (proposee ? *proposee : _contexte.nouvelUuid()),
                       .bonlivraisonUuid = _uuid,
                       .produitUuid = produit.uuid(),
                       .quantiteCommandeeMilli = precedente ? precedente->quantiteCommandeeMilli() : 0,
                       .quantiteLivreeMilli = saisie.quantiteLivreeMilli,
                       .quantiteResteMilli = precedente ? precedente->quantiteResteMilli() : std::nullopt,
                       .puAchatHtMineur = prix,
                       .puAchatTtcMineur = prixTtc,
                       .totalHtMineur = totalLigne(prix, saisie.quantiteLivreeMilli, quoi),
                       .totalTtcMineur = totalLigne(prixTtc, saisie.quantiteLivreeMilli, quoi),
                       .datePeremption = saisie.datePeremption,
                       .statut = QString(AchatsLivraisons::encours)});
}

EnregistrementBl::Json EnregistrementBl::_payload() const
{
    Json payload = {{"uuid", _uuid.toStdString()},
                    {"numbl", _numero.toStdString()},
                    {"fournisseur_uuid", _fournisseur.toStdString()}};
    // Present only when a new note takes up an order; a later save of the draft sends none, though
    // the stored link is kept.
    if (_reprise)
        payload["commande_uuid"] = _reprise->uuid().toStdString();
    payload["date_bl"] = _saisie.dateBl.toStdString();
    payload["commentaire"] = jsonTexte(texteNettoye(_saisie.commentaire));
    payload["lignes"] = _lignesPayload;
    return payload;
}

void EnregistrementBl::_ecrire(const Json &payload)
{
    const auto commentaire = texteNettoye(_saisie.commentaire);
    const auto &bons = _db.bonsLivraisonLocaux();
    const auto &achats = _db.achatsLocaux();
    const auto &commandes = _db.commandesLocales();
    std::optional<BonLivraisonLocal> avant;
    std::vector<AchatLocal> stockees;
    // Fills avant and stockees besides giving the snapshot, so it has to run before changement,
    // which decides from them.
    const auto instantanes = [&] {
        avant = _lectures.bl(_uuid);
        stockees = _lectures.achats(_uuid);
        std::vector<Json> entrees{InstantaneAnnulation::entree(bons, _uuid, avant)};
        // The order is recorded too because changement moves its status.
        if (_reprise)
            entrees.push_back(InstantaneAnnulation::entree(commandes, _reprise->uuid(), _lectures.commande(_reprise->uuid())));
        QSet<QString> connues;
        for (const AchatLocal &ligne : stockees) {
            entrees.push_back(InstantaneAnnulation::entree(achats, ligne.uuid(), ligne));
            connues.insert(ligne.uuid());
        }
        for (const AchatLocal &ligne : _construites) {
            if (!connues.contains(ligne.uuid()))
                entrees.push_back(InstantaneAnnulation::entree(achats, ligne.uuid(), std::nullopt));
        }
        return entrees;
    };
    const auto changement = [&] {
        // A pull may have validated the draft since the checks.
        if (avant && !estBrouillon(*avant))
            throw refusStock(RefusStock::blNonModifiable);
        // The code and the order link come from the row just read, so a later save doesn't lose
        // them.
        _db.insererOuMettreAJour(
            bons, BonsLivraisonLocauxCompanion::insert(
                      _uuid, _numero, _fournisseur, _saisie.dateBl,
                      {.codeBl = avant ? avant->codeBl() : std::nullopt,
                       .commandeUuid = avant ? avant->commandeUuid() : (_reprise ? std::optional(_reprise->uuid()) : std::nullopt),
                       .statut = QString(AchatsLivraisons::encours),
                       .commentaire = commentaire}));
        QSet<QString> gardees;
        for (const AchatLocal &ligne : _construites) {
            _db.insererOuMettreAJour(achats, ligne);
            gardees.insert(ligne.uuid());
        }
        // A note taking up an order is new, so it has no stored lines to remove and the change can
        // end here.
        if (_reprise) {
            _db.mettreAJour(commandes, CommandesLocalesCompanion{.statut = texteDe(CommandeLocaleStatut::encoursbl)},
                            commandes.uuid().egal(_reprise->uuid()));
            return;
        }
        // With A and B stored and A and C entered, A is updated, C added and B deleted here. An
        // order's line kept with nothing delivered goes the same way unless a later save gives it
        // again.
        for (const AchatLocal &ligne : stockees) {
            if (!gardees.contains(ligne.uuid()))
                _db.supprimer(achats, achats.uuid().egal(ligne.uuid()));
        }
    };
    _contexte.operer(types_operation::bl_enregistrer, payload, instantanes, changement);
}
