/*
 * Handles the lines of an order: adding a product, changing a quantity, removing a line and
 * marking it served, along with the price, stock and reason helpers these need. Whether a line has
 * been sent to the kitchen decides most of what is allowed: an unsent line can be edited or
 * deleted, while a sent one can only be served, or cancelled with a reason. Changes that alter the
 * amount rewrite the order's total in the same write lambda. The first product creates the order
 * and occupies the table; removing the last line ends the order and frees it.
 */
#include "resto/resto_service.h"

#include "caisse/caisse_exception.h"
#include "caisse/caisse_service.h"
#include "caisse/stocks_lus.h"
#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_tables_etats.h"
#include "domain/calcul_monnaie.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

namespace {

using Json = nlohmann::ordered_json;
using Etats = RestoCommandesEtats;
using TablesEtats = RestoTablesEtats;

GestionException quantiteInvalide()
{
    return GestionException(QStringLiteral("quantite_invalide"), QStringLiteral("Quantité invalide."));
}

} // namespace

// For callers that can do without the line; _ligne is the version that throws.
std::optional<CommandeRestoLigneLocale> RestoService::_ligneOuNull(const QString &uuid)
{
    return _db.commandeRestoLignesLocales().trouver(uuid);
}

CommandeRestoLigneLocale RestoService::_ligne(const QString &uuid)
{
    auto ligne = _ligneOuNull(uuid);
    if (!ligne)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Article introuvable."));
    // The optional is local and about to go, so the row is moved out of it rather than copied.
    return std::move(*ligne);
}

// Returns lines of every status, sent or not, in no requested order. Callers filter for themselves
// and must not rely on the position of a line.
std::vector<CommandeRestoLigneLocale> RestoService::lignes(const QString &commandeUuid)
{
    const auto &lignes = _db.commandeRestoLignesLocales();
    return _db.selectionner(lignes, {.condition = lignes.commandeUuid().egal(commandeUuid)});
}

// A product's own price wins. Only a composed product without a positive price is priced from its
// parts, as the sum of each part's price times its quantity.
qint64 RestoService::_prixDeVente(const ProduitLocal &produit)
{
    if (!StocksLus::estCompose(produit) || produit.prixVenteMineur() > 0)
        return produit.prixVenteMineur();
    const QString quoi = QStringLiteral("le prix de la composition");
    const auto &compositions = _db.compositionsLocales();
    qint64 somme = 0;
    for (const CompositionLocale &composant :
         _db.selectionner(compositions, {.condition = compositions.parentUuid().egal(produit.uuid())})) {
        const auto enfant = _db.produitsLocaux().trouver(composant.enfantUuid());
        // A part that is missing from the local table counts as zero instead of blocking the sale.
        const qint64 prix = enfant ? enfant->prixVenteMineur() : 0;
        somme = CalculMonnaie::somme(somme, CalculMonnaie::produit(prix, composant.quantiteMilli(), quoi), quoi);
    }
    // Quantities are in thousandths, so the sum is too. Adding 500 before the division rounds
    // halves up: a part at 333 with quantity 500 gives 166500, then 167000, then 167. Dividing
    // once at the end avoids adding up a rounding error for each part.
    return CalculMonnaie::somme(somme, 500, quoi) / 1000;
}

// Turns the till's exception into the one used by this service, with the same code and message, so
// callers have a single type to catch.
void RestoService::_verifierStock(const QString &produitUuid, qint64 quantiteMilli)
{
    try {
        _caisse.verifierStockPour(produitUuid, quantiteMilli);
    } catch (const CaisseException &refus) {
        throw GestionException(refus.code(), refus.message());
    }
}

// Resolves a reason into the text kept on the line and the keys sent in the payload. Free text
// gives "motif", a listed reason gives "motif_uuid", and the reason "autre" gives "motif_uuid" and
// "detail". A chosen uuid takes precedence over free text.
RestoService::Motif RestoService::_motif(const MotifChoisi &motif)
{
    Motif resultat;
    if (!motif.motifUuid) {
        // Blank free text is not refused here: the result is empty and the caller decides. Both
        // annuler and supprimerLigne throw in that case.
        resultat.texte = motif.libre.value_or(QString()).trimmed();
        if (!resultat.texte.isEmpty())
            resultat.cles["motif"] = resultat.texte.toStdString();
        return resultat;
    }
    const auto trouve = _db.motifsAnnulationLocaux().trouver(*motif.motifUuid);
    if (!trouve || !trouve->actif())
        throw GestionException(QStringLiteral("motif_inconnu"), QStringLiteral("Motif d'annulation inconnu ou inactif."));
    resultat.cles["motif_uuid"] = motif.motifUuid->toStdString();
    // A normal listed reason supplies its own label, and any detail typed with it is ignored.
    if (trouve->code() != QLatin1String("autre")) {
        resultat.texte = trouve->libelle();
        return resultat;
    }
    // For "autre" the label says nothing, so the typed detail becomes the text and may not be
    // blank.
    resultat.texte = motif.detail.value_or(QString()).trimmed();
    if (resultat.texte.isEmpty())
        throw GestionException(QStringLiteral("motif_requis"), QStringLiteral("Précisez le motif (« Autre »)."));
    resultat.cles["detail"] = resultat.texte.toStdString();
    return resultat;
}

// Adds one portion and returns the order's uuid, which the caller needs when the order has just
// been created. An unsent line of the same product gains one; otherwise a new line is made. The
// table is only looked at for a new order, so passing one with an existing order does not move it.
QString RestoService::ajouterProduit(const std::optional<QString> &commandeUuid, const QString &produitUuid,
                                     const std::optional<QString> &tableUuid)
{
    _exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    const auto produit = _db.produitsLocaux().trouver(produitUuid);
    if (!produit || produit->statut() != texteDe(ProduitLocalStatut::ac))
        throw GestionException(QStringLiteral("produit_inconnu"), QStringLiteral("Produit inexistant ou inactif."));
    // A given uuid need not exist yet: the order is then created under it.
    const QString uuid = commandeUuid ? *commandeUuid : _uuid();
    const auto existante = _commandeOuNull(uuid);
    if (existante)
        _exigerCommandeModifiable(*existante);

    // The stock is counted on the lines this transaction writes beside.
    _db.transaction([&] {
        std::optional<CommandeRestoLigneLocale> jointe;
        // Starts at 1 for the portion being added, then takes in every line of this product in
        // progress, sent or not. With 2 sent and 3 unsent, the check is made on 6 portions, that
        // is 6000 thousandths, while the unsent line only goes from 3 to 4.
        qint64 portions = 1;
        for (const CommandeRestoLigneLocale &ligne : lignes(uuid)) {
            if (ligne.produitUuid() != produitUuid || ligne.statut() != Etats::encours)
                continue;
            portions = CalculMonnaie::somme(portions, ligne.quantite(), QStringLiteral("la quantité commandée"));
            // A sent line is never enlarged, since the kitchen already has its quantity. The first
            // unsent one found is used.
            if (!ligne.envoye() && !jointe)
                jointe = ligne;
        }
        _verifierStock(produitUuid, CalculMonnaie::produit(portions, 1000, QStringLiteral("la quantité commandée")));
        const qint64 prix = _prixDeVente(*produit);

        if (jointe) {
            // The limit applies to one line, and is tested before adding so that the stored
            // quantity never exceeds it.
            if (jointe->quantite() >= Etats::quantiteMax)
                throw quantiteInvalide();
            const qint64 quantite = jointe->quantite() + 1;
            _operer(
                [&] {
                    _db.mettreAJour(_db.commandeRestoLignesLocales(), Etats::changementQuantite(*jointe, quantite),
                                    _db.commandeRestoLignesLocales().uuid().egal(jointe->uuid()));
                    _recalculerTotal(uuid);
                },
                [&] { return std::vector<Json>{_snapLigne(*jointe), _snapCommande(uuid)}; },
                {{"uuid", jointe->uuid().toStdString()}, {"quantite", quantite}}, types_operation::resto_ligne_quantite);
            // Leaves the transaction's lambda only; the method still returns the uuid below.
            return;
        }

        std::optional<TableRestoLocale> table;
        // The table need not be marked free, unlike in changerTable. It must be usable, without an
        // active order and without a booking that _refuserSiReservee would report.
        if (!existante && tableUuid) {
            table = _tableExigee(*tableUuid);
            if (table->statut() == TablesEtats::inactive || table->statut() == TablesEtats::fusionnee)
                throw GestionException(QStringLiteral("table_indisponible"),
                                       QStringLiteral("La table ") + table->numeroTable()
                                           + QStringLiteral(" n'est pas utilisable."));
            if (commandeActiveDeTable(table->uuid()))
                throw GestionException(QStringLiteral("table_occupee"),
                                       QStringLiteral("La table ") + table->numeroTable()
                                           + QStringLiteral(" a déjà une commande en cours."));
            _refuserSiReservee(table->uuid());
        }
        const std::optional<QString> tableOuverte = table ? std::optional(table->uuid()) : std::nullopt;
        const QString ligneUuid = _uuid();
        // The table key is always present, as null for a takeaway order. The cover count repeats
        // the one written on a new order.
        const Json payload = {{"uuid", ligneUuid.toStdString()},
                              {"commande_uuid", uuid.toStdString()},
                              {"table_uuid", tableOuverte ? Json(tableOuverte->toStdString()) : Json()},
                              {"couverts", 2},
                              {"produit_uuid", produitUuid.toStdString()},
                              {"quantite", 1}};
        const auto &commandes = _db.commandesRestoLocales();
        _operer(
            [&] {
                // Order and table are written only for the first product. A later product adds its
                // line and refreshes the total.
                if (!existante) {
                    _db.inserer(commandes,
                                CommandesRestoLocalesCompanion{
                                    .uuid = uuid,
                                    .tableUuid = tableOuverte,
                                    .typeVente = QString(tableOuverte ? Etats::surPlace : Etats::emporter),
                                    .couverts = 2,
                                    .serveurUuid = _db.lireEtat(QStringLiteral("utilisateur_uuid")),
                                    .serveurNom = _db.lireEtat(QStringLiteral("utilisateur_nom")),
                                    .creeLe = _horloge()});
                    _statutTable(tableOuverte, TablesEtats::occupee);
                }
                // The order is inserted before its first line, which refers to it, and the total
                // comes last because it needs that line.
                _db.inserer(_db.commandeRestoLignesLocales(),
                            CommandeRestoLignesLocalesCompanion::insert(ligneUuid, uuid, produitUuid, 1, prix, prix));
                _recalculerTotal(uuid);
            },
            [&] {
                std::vector<Json> entrees{_snap(_db.commandeRestoLignesLocales(), ligneUuid, std::nullopt),
                                          _snapCommande(uuid)};
                if (table)
                    entrees.push_back(_snapTable(*table));
                return entrees;
            },
            payload, types_operation::resto_ligne_ajouter);
    });
    return uuid;
}

// Sets the quantity of an unsent line to an exact value, not a difference. Zero is refused:
// removing a line is the job of supprimerLigne.
void RestoService::changerQuantite(const QString &ligneUuid, qint64 quantite)
{
    _exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    if (quantite < 1 || quantite > Etats::quantiteMax)
        throw quantiteInvalide();
    const CommandeRestoLigneLocale ligne = _ligne(ligneUuid);
    _exigerCommandeModifiable(_commande(ligne.commandeUuid()));
    if (ligne.statut() != Etats::encours || ligne.envoye())
        throw GestionException(QStringLiteral("ligne_envoyee"),
                               QStringLiteral("Cet article est déjà envoyé en cuisine : ajoutez une nouvelle ligne ou "
                                              "annulez-le."));
    // An unchanged quantity records no operation and leaves the total as it is.
    if (quantite == ligne.quantite())
        return;
    const auto &lignesTable = _db.commandeRestoLignesLocales();
    _db.transaction([&] {
        // Lowering a quantity skips the stock check, so a customer can always reduce an order even
        // when stock has run short.
        if (quantite > ligne.quantite())
            _verifierStock(ligne.produitUuid(),
                           CalculMonnaie::produit(quantite, 1000, QStringLiteral("la quantité commandée")));
        _operer(
            [&] {
                _db.mettreAJour(lignesTable, Etats::changementQuantite(ligne, quantite),
                                lignesTable.uuid().egal(ligneUuid));
                _recalculerTotal(ligne.commandeUuid());
            },
            [&] { return std::vector<Json>{_snapLigne(ligne), _snapCommande(ligne.commandeUuid())}; },
            {{"uuid", ligneUuid.toStdString()}, {"quantite", quantite}}, types_operation::resto_ligne_quantite);
    });
}

// Deletes an unsent line, or cancels a sent one with a reason. When it is the order's only line,
// the order ends with it.
void RestoService::supprimerLigne(const QString &ligneUuid, const MotifChoisi &motif)
{
    const CommandeRestoLigneLocale ligne = _ligne(ligneUuid);
    const CommandeRestoLocale commande = _commande(ligne.commandeUuid());
    _exigerCommandeModifiable(commande);
    // The right depends on whether the line was sent, which is why the line and its order are read
    // before the rights are checked.
    _exiger({ligne.envoye() ? droits::resto_ventes_annuler_apres_preparation : droits::resto_ventes_supprimer_ligne});
    Json payload = {{"uuid", ligneUuid.toStdString()}};
    QString texte;
    if (ligne.envoye()) {
        const Motif raison = _motif(motif);
        if (raison.texte.isEmpty())
            throw GestionException(QStringLiteral("motif_requis"),
                                   QStringLiteral("Indiquez le motif d'annulation d'un article déjà envoyé en cuisine."));
        payload.update(raison.cles);
        texte = raison.texte;
    }
    // Any other line keeps the order alive, whatever its status, so a cancelled line counts as
    // well.
    bool seule = true;
    for (const CommandeRestoLigneLocale &autre : lignes(commande.uuid())) {
        if (autre.uuid() != ligneUuid)
            seule = false;
    }
    // The table is read only if it will change, that is when the order ends. Otherwise it stays
    // empty and gets no snapshot.
    const auto table = seule && commande.tableUuid() ? _table(*commande.tableUuid()) : std::nullopt;

    const auto &lignesTable = _db.commandeRestoLignesLocales();
    const auto &commandes = _db.commandesRestoLocales();
    _operer(
        [&] {
            if (ligne.envoye())
                _db.mettreAJour(lignesTable, Etats::annulationLigne(texte), lignesTable.uuid().egal(ligneUuid));
            else
                _db.supprimer(lignesTable, lignesTable.uuid().egal(ligneUuid));
            // With other lines left, only the total needs updating. The return skips the writes
            // that close the order and free the table.
            if (!seule) {
                _recalculerTotal(commande.uuid());
                return;
            }
            // The kitchen has the order: it stays, cancelled, beside its
            // cancelled line, as the server's copy does.
            if (ligne.envoye())
                _db.mettreAJour(commandes, Etats::annulation(), commandes.uuid().egal(commande.uuid()));
            else
                _db.supprimer(commandes, commandes.uuid().egal(commande.uuid()));
            _statutTable(commande.tableUuid(), TablesEtats::libre);
        },
        [&] {
            std::vector<Json> entrees{_snapLigne(ligne), _snapCommande(commande.uuid())};
            if (table)
                entrees.push_back(_snapTable(*table));
            return entrees;
        },
        payload, types_operation::resto_ligne_supprimer);
}

// Marks one sent line as served, and the whole order too when it was the last one awaited. A line
// already served returns at once, so a repeated tap records nothing.
void RestoService::marquerLigneServie(const QString &ligneUuid)
{
    _exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    const CommandeRestoLigneLocale ligne = _ligne(ligneUuid);
    if (!ligne.envoye())
        throw GestionException(QStringLiteral("ligne_non_envoyee"),
                               QStringLiteral("Cet article n'a pas encore été envoyé en cuisine."));
    if (ligne.servie())
        return;
    const CommandeRestoLocale commande = _commande(ligne.commandeUuid());
    // A stale screen must not move a table that another order now uses.
    if (commande.statut() == Etats::payee || commande.statut() == Etats::annulee)
        throw GestionException(QStringLiteral("commande_non_modifiable"), QStringLiteral("Cette commande est terminée."));
    const auto table = commande.tableUuid() ? _table(*commande.tableUuid()) : std::nullopt;

    // This line is left out of the test because its copy still says unserved. Lines not yet sent
    // do not count either: with one served, this one, and one unsent, the order is marked served.
    bool toutServi = true;
    for (const CommandeRestoLigneLocale &autre : lignes(commande.uuid())) {
        if (autre.uuid() != ligneUuid && autre.statut() == Etats::encours && autre.envoye() && !autre.servie())
            toutServi = false;
    }
    // The table gets a different event depending on whether the kitchen still owes something. An
    // empty result leaves its status alone.
    const auto statutTable =
        table ? TablesEtats::etatApres(toutServi ? TablesEtats::Evenement::toutServi : TablesEtats::Evenement::articleServi,
                                       table->statut())
              : std::nullopt;

    const auto &lignesTable = _db.commandeRestoLignesLocales();
    const auto &commandes = _db.commandesRestoLocales();
    _operer(
        [&] {
            _db.mettreAJour(lignesTable, Etats::service(), lignesTable.uuid().egal(ligneUuid));
            if (toutServi)
                _db.mettreAJour(commandes, Etats::etatCuisine(Etats::servie), commandes.uuid().egal(commande.uuid()));
            // A status can only have been computed from a table that was found, so the table is
            // present here.
            if (statutTable)
                _statutTable(table->uuid(), *statutTable);
        },
        [&] {
            std::vector<Json> entrees{_snapLigne(ligne), _snapCommande(commande.uuid())};
            if (table)
                entrees.push_back(_snapTable(*table));
            return entrees;
        },
        {{"uuid", ligneUuid.toStdString()}}, types_operation::resto_ligne_servie);
}
