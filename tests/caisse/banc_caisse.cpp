/*
 * Fills the tables of a fresh company database directly, without going through the service under
 * test, so that a case starts from just the rows it names. Rights and settings are upserted and
 * may be written again; the other writers insert a new row per call. Some of them count the rows
 * already stored to number the next one, so the order of calls shapes the data. The readers at the
 * end fetch rows back for the assertions.
 */
#include "tests/caisse/banc_caisse.h"

#include "data/ventes/ventes_ordre_insertion.h"
#include "gestion/droits.h"

// The session refers to the store by its code "MAG-1", not by its uuid "m-1", so the two literals
// must stay equal. A second call would insert "m-1" and "s-1" again.
void BancCaisse::pretAVendre()
{
    magasin(QStringLiteral("m-1"), QStringLiteral("MAG-1"));
    session(QStringLiteral("s-1"), QStringLiteral("MAG-1"));
    accorder({droits::vente_create});
}

// Only adds: granting a code twice is harmless, and nothing here withdraws one.
void BancCaisse::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.insererOuMettreAJour(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancCaisse::magasin(const QString &uuid, const std::optional<QString> &code, const QString &statut,
                         bool gestionStock)
{
    base.inserer(base.magasinsLocaux(),
                 MagasinsLocauxCompanion::insert(uuid, QStringLiteral("Magasin ") + uuid,
                                                 {.code = code, .statut = statut, .gestionStock = gestionStock}));
}

void BancCaisse::session(const QString &uuid, const QString &magasinCode, const QString &statut)
{
    base.inserer(base.sessionsCaisseLocales(), SessionCaisseLocale({.uuid = uuid,
                                                                    .magasinCode = magasinCode,
                                                                    .deviseCode = QStringLiteral("XOF"),
                                                                    .fondInitialMineur = 0,
                                                                    .statut = statut,
                                                                    .ouverteLe = app.maintenant}));
}

// The fields of `produit` are written over those of `autres`, so a stock, type or status set in
// `autres` is lost; use it for the remaining columns. A product given only the uuid "p-1" becomes
// "P-1", a "Simple" one with tracked stock at 0.
void BancCaisse::produit(const Produit &produit, ProduitsLocauxCompanion autres)
{
    const QString uuid = QString::fromUtf8(produit.uuid);
    autres.typeProduit = QString::fromUtf8(produit.type);
    autres.stockMilli = produit.stockMilli;
    autres.stockPrepareMilli = produit.stockPrepareMilli;
    autres.gestionStock = produit.gestionStock;
    autres.statut = QString::fromUtf8(produit.statut);
    base.inserer(base.produitsLocaux(), ProduitsLocauxCompanion::insert(uuid, uuid.toUpper(), autres));
}

// The uuid comes from the number of rows present: "compo-0", then "compo-1". It stays unique as
// long as no row is deleted between two calls.
void BancCaisse::composant(const QString &parent, const QString &enfant, qint64 quantiteMilli)
{
    const QString uuid = QStringLiteral("compo-%1").arg(base.selectionner(base.compositionsLocales()).size());
    base.inserer(base.compositionsLocales(), CompositionsLocalesCompanion::insert(uuid, parent, enfant, quantiteMilli));
}

// Numbered like the compositions. Every movement carries the same "v-0" and "op-0", so these
// values cannot tell two of them apart.
void BancCaisse::sortie(const QString &produit, qint64 quantiteMilli, bool confirme, bool prepare)
{
    const QString uuid = QStringLiteral("sortie-%1").arg(base.selectionner(base.mouvementsStockLocaux()).size());
    base.inserer(base.mouvementsStockLocaux(),
                 MouvementsStockLocauxCompanion::insert(uuid, produit, quantiteMilli, QStringLiteral("v-0"),
                                                        QStringLiteral("op-0"),
                                                        {.confirme = confirme, .prepare = prepare}));
}

void BancCaisse::parametre(const QString &cle, const QString &valeur)
{
    base.insererOuMettreAJour(base.parametresLocaux(), ParametresLocauxCompanion::insert(cle, valeur));
}

void BancCaisse::ligneAuPanier(const QString &uuid, const QString &produitUuid, qint64 quantiteMilli,
                               qint64 prixMineur, PanierLignesLocalesCompanion autres)
{
    // One more than the lines present, so the first line gets 1 and the third 3.
    const auto ordre = static_cast<qint64>(lignes().size()) + 1;
    base.inserer(base.panierLignesLocales(),
                 PanierLignesLocalesCompanion::insert(uuid, produitUuid, produitUuid.toUpper(), quantiteMilli,
                                                      prixMineur, ordre, std::move(autres)));
}

void BancCaisse::promotion(const QString &uuid, const QString &titre, const QString &type,
                           PromotionsLocalesCompanion autres)
{
    // Set after the caller's values, so a false passed in `autres` does not survive.
    autres.estPermanente = true;
    base.inserer(base.promotionsLocales(), PromotionsLocalesCompanion::insert(uuid, titre, type, std::move(autres)));
}

void BancCaisse::reglePrix(const QString &uuid, const QString &produitUuid, qint64 prixMineur,
                           ReglesPrixLocalesCompanion autres)
{
    // Written on each call, so a test that wants a rule present but switched off must change the
    // setting after this call.
    parametre(QStringLiteral("prix_regles_actif"), QStringLiteral("true"));
    base.inserer(base.reglesPrixLocales(), ReglesPrixLocalesCompanion::insert(uuid, produitUuid, prixMineur, autres));
}

ProduitLocal BancCaisse::lireProduit(const QString &uuid)
{
    const auto &produits = base.produitsLocaux();
    // at(0) throws when the uuid is unknown, so a mistyped product stops the test instead of
    // giving an empty record.
    return base.selectionner(produits, {.condition = produits.uuid().egal(uuid)}).at(0);
}

std::vector<PanierLigneLocale> BancCaisse::lignes()
{
    const auto &lignes = base.panierLignesLocales();
    return base.selectionner(lignes, {.ordre = {lignes.ordre().croissant()}});
}

std::vector<MouvementStockLocal> BancCaisse::sorties()
{
    const auto &mouvements = base.mouvementsStockLocaux();
    // Sorting on the uuid would not do: as text, "sortie-10" comes before "sortie-2".
    return base.selectionner(mouvements, {.ordre = {ordreInsertion(mouvements)}});
}
