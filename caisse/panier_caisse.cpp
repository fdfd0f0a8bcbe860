/*
 * Keeps the basket wholly in the database: its lines as table rows, and the discount, context and
 * client as three text entries of the stored state. Each read goes back to the database, so no
 * copy held here can grow stale. Adding a product or raising a quantity passes the session and
 * right check, then the stock check, before the write.
 */
#include "caisse/panier_caisse.h"

#include "data/caisse/caisse_du_poste.h"
#include "caisse/caisse_exception.h"
#include "caisse/contexte_caisse.h"
#include "caisse/stock_caisse.h"

namespace {

const QString cleRemise = QStringLiteral("panier_remise_mineur");
const QString cleContexte = QStringLiteral("panier_contexte_uuid");
const QString cleClient = QStringLiteral("panier_client_uuid");

// An empty text stands for no choice, and never reaches a query as a uuid.
std::optional<QString> choix(AppDatabase &db, const QString &cle)
{
    auto valeur = db.lireEtat(cle);
    if (!valeur || valeur->isEmpty())
        return std::nullopt;
    return valeur;
}

} // namespace

PanierCaisse::PanierCaisse(ContexteCaisse &contexte, StockCaisse &stock)
    : _contexte(contexte)
    , _db(contexte.db())
    , _stock(stock)
{
}

void PanierCaisse::ajouter(const QString &produitUuid)
{
    _contexte.exigerSessionEtDroit();
    const auto produit = _contexte.produit(produitUuid);
    if (!produit || produit->statut() != texteDe(ProduitLocalStatut::ac))
        throw CaisseException::produitInconnu();
    const auto ligne = _ligneDuProduit(produitUuid);
    // The stock is asked for the quantity the line would reach, not for the unit added: a line at
    // 2000 asks for 3000, a new line for 1000.
    _stock.verifierStock(*produit, (ligne ? ligne->quantiteMilli() : 0) + 1000);

    const auto &lignes = _db.panierLignesLocales();
    _db.transaction([&] {
        // Read again: a scan that came in between made the line already.
        if (const auto existante = _ligneDuProduit(produitUuid)) {
            // Adds to the quantity just read in the transaction, not to the one used for the stock
            // check, so a unit added in between is not overwritten.
            _db.mettreAJour(lignes, PanierLignesLocalesCompanion{.quantiteMilli = existante->quantiteMilli() + 1000},
                            lignes.uuid().egal(existante->uuid()));
            return;
        }
        // One past the highest position, so a gap left by a removed line is not filled: positions
        // 1 and 4 give 5. An empty basket starts at 1.
        const auto derniere = _db.premier(lignes, {.ordre = {lignes.ordre().decroissant()}});
        const qint64 ordre = derniere ? derniere->ordre() + 1 : 1;
        _db.inserer(lignes, PanierLignesLocalesCompanion::insert(
                                _contexte.nouvelUuid(), produitUuid, produit->libelle(), 1000,
                                produit->prixVenteMineur(), ordre,
                                {.codebarre = produit->codebarre(), .tvaBp = _contexte.tvaBp(*produit)}));
    });
}

void PanierCaisse::changerQuantite(const QString &ligneUuid, qint64 quantiteMilli)
{
    _contexte.exigerSessionEtDroit();
    // The threshold is one thousandth, not one unit: 500 stays as half a unit, while 0 or -1000
    // removes the line.
    if (quantiteMilli < 1) {
        retirerLigne(ligneUuid);
        return;
    }
    const auto &lignes = _db.panierLignesLocales();
    const auto trouvee = lignes.trouver(ligneUuid);
    // An unknown uuid skips the stock check, and the update below then matches no row.
    if (trouvee && quantiteMilli > trouvee->quantiteMilli()) {
        if (const auto produit = _contexte.produit(trouvee->produitUuid()))
            _stock.verifierStock(*produit, quantiteMilli);
    }
    _db.mettreAJour(lignes, PanierLignesLocalesCompanion{.quantiteMilli = quantiteMilli},
                    lignes.uuid().egal(ligneUuid));
}

void PanierCaisse::retirerLigne(const QString &ligneUuid)
{
    const auto &lignes = _db.panierLignesLocales();
    _db.supprimer(lignes, lignes.uuid().egal(ligneUuid));
}

void PanierCaisse::vider()
{
    // One transaction, so that a failure midway cannot leave an emptied basket with the discount,
    // context or client of the former one.
    _db.transaction([&] {
        _db.supprimerTout(_db.panierLignesLocales());
        ecrireRemiseGlobale(0);
        reinitialiserChoix();
    });
}

void PanierCaisse::reinitialiserChoix()
{
    definirContexte(std::nullopt);
    definirClient(std::nullopt);
}

void PanierCaisse::ecrireRemiseGlobale(qint64 remiseMineur)
{
    // Stored without a check of its bounds: definirRemiseTotale() checks them before it calls
    // this, and vider() passes 0.
    _db.ecrireEtat(cleRemise, QString::number(remiseMineur));
}

qint64 PanierCaisse::remiseGlobale()
{
    bool ok = false;
    // An absent entry becomes an empty text, which toLongLong() turns down through ok just as it
    // does a text that is not a number.
    const qint64 remise = _db.lireEtat(cleRemise).value_or(QString()).toLongLong(&ok);
    return ok ? remise : 0;
}

std::optional<QString> PanierCaisse::contexte()
{
    return choix(_db, cleContexte);
}

std::optional<QString> PanierCaisse::client()
{
    return choix(_db, cleClient);
}

void PanierCaisse::definirContexte(const std::optional<QString> &uuid)
{
    // No choice overwrites the entry with an empty text, which choix() reads back as none.
    _db.ecrireEtat(cleContexte, uuid.value_or(QString()));
}

void PanierCaisse::definirClient(const std::optional<QString> &uuid)
{
    _db.ecrireEtat(cleClient, uuid.value_or(QString()));
}

// GCC 12 with the sanitisers sees the empty optional of a moved line as read
// uninitialised: a false alarm of its inliner, silenced for this function.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
std::vector<LignePanier> PanierCaisse::lignesStockees()
{
    std::vector<LignePanier> panier;
    const auto &lignes = _db.panierLignesLocales();
    for (const PanierLigneLocale &ligne : _db.selectionner(lignes, CaisseDuPoste::lignesPanier(lignes))) {
        // The free-line flag and the promotion keep their defaults, false and none: lines read
        // from this table are ordinary ones.
        panier.emplace_back(LignePanier::Champs{.uuid = ligne.uuid(),
                                                .produitUuid = ligne.produitUuid(),
                                                .libelle = ligne.libelle(),
                                                .quantiteMilli = ligne.quantiteMilli(),
                                                .prixMineur = ligne.prixUnitaireMineur(),
                                                .remiseMineur = ligne.remiseMineur(),
                                                .tvaBp = ligne.tvaBp()});
    }
    return panier;
}
#pragma GCC diagnostic pop

// ajouter() relies on this lookup, before and again inside its transaction, to grow a product's
// line instead of making a second one.
std::optional<PanierLigneLocale> PanierCaisse::_ligneDuProduit(const QString &produitUuid)
{
    const auto &lignes = _db.panierLignesLocales();
    return _db.premier(lignes, {.condition = lignes.produitUuid().egal(produitUuid)});
}
