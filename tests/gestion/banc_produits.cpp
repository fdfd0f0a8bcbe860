/*
 * Puts the product tests' database into one known state and gives them short ways to change and
 * read it. Construction and remettre take the same path through _semer, so a first case and a
 * later one start from the same rows. The helpers write straight to the tables, without going
 * through gestionProduits, so preparing a case queues no operation. A test then acts through
 * gestionProduits and checks what the readers, payload and refus give back.
 */
#include "tests/gestion/banc_produits.h"

#include "gestion/droits.h"

BancProduits::BancProduits()
{
    remettre();
}

void BancProduits::remettre()
{
    // One commit: the tables are set again before every case of a table.
    base.transaction([this] { _semer(); });
    // The counter lives in memory, outside the transaction, so it is reset apart: the next uuid
    // made ends in 000000000001 again.
    uuids = 0;
}

void BancProduits::_semer()
{
    // A table missing from this list would keep its rows from one case to the next.
    for (const Table *table : std::initializer_list<const Table *>{
             &base.societesLocales(), &base.devisesLocales(), &base.famillesLocales(), &base.categoriesLocales(),
             &base.tvasLocales(), &base.produitsLocaux(), &base.compositionsLocales(), &base.panierLignesLocales(),
             &base.droitsLocaux(), &base.outboxOps()})
        base.supprimerTout(*table);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                  {.deviseBase = QStringLiteral("EUR")}));
    base.inserer(base.devisesLocales(), eur);
    // XOF is stored although the company starts in EUR, so compterEn can switch to it without
    // adding a row.
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.famillesLocales(), FamillesLocalesCompanion::insert(famille, QStringLiteral("Epicerie")));
    base.inserer(base.categoriesLocales(), CategoriesLocalesCompanion::insert(categorie, QStringLiteral("Riz")));
    base.inserer(base.categoriesLocales(), CategoriesLocalesCompanion::insert(categorieInactive, QStringLiteral("Ancienne"),
                                                                              {.statut = QStringLiteral("in")}));
    base.inserer(base.tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("TVA18"), 18));
    base.inserer(base.tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("TVA9"), 9, {.actif = false}));
    // The figures agree with each other: 250000 with 18 % tax is 211864 without it (250000 / 1.18,
    // rounded), and cmupDix is that amount times 10000.
    ajouterProduit(riz, QStringLiteral("Riz parfume 5 kg"),
                   {.codebarre = QStringLiteral("6130000000011"),
                    .familleUuid = famille,
                    .unite = QStringLiteral("sac"),
                    .tvaCode = QStringLiteral("TVA18"),
                    .prixAchatMineur = 250000,
                    .prixVenteMineur = 350000,
                    .prixAchatHtMineur = 211864,
                    .cmupDix = 2118640000,
                    .quantiteAlerteMilli = 5000,
                    .stockMilli = 42000,
                    .majLe = QStringLiteral("2026-03-01T08:00:00Z"),
                    .categorieUuid = categorie,
                    .stockPrepareMilli = 1000});
    accorder({droits::products_create, droits::products_edit, droits::products_delete});
}

void BancProduits::accorder(const QStringList &codes)
{
    // Insert or update, because a code may already be held: _semer has granted three.
    for (const QString &code : codes)
        base.insererOuMettreAJour(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancProduits::retirerDroits()
{
    base.supprimerTout(base.droitsLocaux());
}

void BancProduits::compterEn(const DeviseLocale &devise)
{
    // Only the company's currency changes. Stored amounts are not converted: 350000 is 3500.00 in
    // EUR and 350000 in XOF.
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = devise.codeIso()},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

void BancProduits::ajouterProduit(const QString &uuid, const QString &libelle, ProduitsLocauxCompanion autres)
{
    base.inserer(base.produitsLocaux(), ProduitsLocauxCompanion::insert(uuid, libelle, std::move(autres)));
}

std::optional<ProduitLocal> BancProduits::produit(const QString &uuid)
{
    return base.produitsLocaux().trouver(uuid);
}

std::vector<ProduitLocal> BancProduits::produits()
{
    // Sorted by uuid, so that a test can compare by position whatever the order of insertion.
    return base.selectionner(base.produitsLocaux(), {.ordre = {base.produitsLocaux().uuid().croissant()}});
}

std::vector<OutboxOp> BancProduits::operations()
{
    return base.selectionner(base.outboxOps(), {.ordre = {base.outboxOps().id().croissant()}});
}

BancProduits::Json BancProduits::payload(const OutboxOp &operation)
{
    return Json::parse(operation.payload().toStdString());
}

std::pair<QString, QString> BancProduits::refus(const std::function<void()> &operation)
{
    // Only a GestionException becomes a pair; any other exception goes through and fails the test.
    try {
        operation();
    } catch (const GestionException &erreur) {
        return {erreur.code(), erreur.message()};
    }
    return {QStringLiteral("accepte"), QString()};
}
