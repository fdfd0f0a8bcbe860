/*
 * Creates, renames and deletes product families in the local database. famille and nomExiste read
 * the table without changing it, and the writing methods lean on them to find the row and to keep
 * names unique. Once its checks pass, each writing method calls ContexteLocal::operer with a
 * payload, a snapshot and the lambda that does the write. A refusal raised here is thrown before
 * that call.
 */
#include "gestion/gestion_familles.h"

#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "data/instantane_annulation.h"
#include "gestion/types_operation.h"

namespace {

using Json = ContexteLocal::Json;

GestionException familleIntrouvable()
{
    return {QStringLiteral("introuvable"), QStringLiteral("Famille introuvable.")};
}

// The trimmed name is the one to compare and store, so "Jus " cannot slip in beside "Jus" as a
// second family.
QString nomExige(const QString &nom)
{
    QString nettoye = nom.trimmed();
    if (nettoye.isEmpty())
        throw GestionException(QStringLiteral("nom_requis"), QStringLiteral("Le nom est obligatoire."));
    return nettoye;
}

GestionException familleExistante()
{
    return {QStringLiteral("famille_existante"), QStringLiteral("Une famille porte déjà ce nom.")};
}

// The code is the same for products and for categories; the message tells which of them blocks the
// deletion.
GestionException familleNonVide(const QString &message)
{
    return {QStringLiteral("famille_non_vide"), message};
}

} // namespace

GestionFamilles::GestionFamilles(const ContexteLocal &contexte)
    : _contexte(contexte)
{
}

std::optional<FamilleLocale> GestionFamilles::famille(const QString &uuid) const
{
    AppDatabase &db = _contexte.base();
    return db.famillesLocales().trouver(uuid);
}

// Walks the whole table and compares lower-cased names, so "BOISSONS" clashes with "Boissons". The
// name is not trimmed here, so callers pass it cleaned.
bool GestionFamilles::nomExiste(const QString &nom, const std::optional<QString> &sauf) const
{
    const QString cle = nom.toLower();
    AppDatabase &db = _contexte.base();
    for (const FamilleLocale &famille : db.selectionner(db.famillesLocales())) {
        // An empty sauf differs from every uuid, so no family is left out of the search when one
        // is being created.
        if (famille.uuid() != sauf && famille.nom().toLower() == cle)
            return true;
    }
    return false;
}

QString GestionFamilles::creerFamille(const QString &nom)
{
    _contexte.exiger({droits::products_famille_edit, droits::products_familles});
    const QString nettoye = nomExige(nom);
    if (nomExiste(nettoye))
        throw familleExistante();

    AppDatabase &db = _contexte.base();
    const auto &table = db.famillesLocales();
    const QString uuid = _contexte.nouvelUuid();
    _contexte.operer(types_operation::famille_creer,
                     Json{{"uuid", uuid.toStdString()}, {"nom", nettoye.toStdString()}},
                     InstantaneAnnulation::entree(table, uuid, std::nullopt),
                     [&] { db.inserer(table, FamillesLocalesCompanion::insert(uuid, nettoye)); });
    return uuid;
}

void GestionFamilles::renommerFamille(const QString &uuid, const QString &nom)
{
    _contexte.exiger({droits::products_famille_edit});
    const auto avant = famille(uuid);
    if (!avant)
        throw familleIntrouvable();
    const QString nettoye = nomExige(nom);
    // This comparison heeds case, so renaming "jus" to "Jus" goes on and is written, whereas the
    // identical name ends here without an operation.
    if (nettoye == avant->nom())
        return;
    // The family's own uuid is excluded; otherwise a change of case alone would clash with the
    // family's own row.
    if (nomExiste(nettoye, avant->uuid()))
        throw familleExistante();

    AppDatabase &db = _contexte.base();
    const auto &table = db.famillesLocales();
    // The new name sits under "champs", apart from the uuid that says which family it applies to.
    const Json payload{{"uuid", avant->uuid().toStdString()}, {"champs", {{"nom", nettoye.toStdString()}}}};
    _contexte.operer(types_operation::famille_modifier, payload,
                     InstantaneAnnulation::entree(table, avant->uuid(), avant), [&] {
        db.mettreAJour(table, FamillesLocalesCompanion{.nom = nettoye}, table.uuid().egal(avant->uuid()));
    });
}

void GestionFamilles::supprimerFamille(const QString &uuid)
{
    _contexte.exiger({droits::products_famille_delete});
    const auto avant = famille(uuid);
    if (!avant)
        throw familleIntrouvable();
    AppDatabase &db = _contexte.base();
    const auto &produits = db.produitsLocaux();
    // Products are looked at before categories, so a family that has both is refused with the
    // products message. One row settles each question, hence the limit of 1.
    if (!db.selectionner(produits, {.condition = produits.familleUuid().egal(avant->uuid()), .limite = 1}).empty())
        throw familleNonVide(QStringLiteral("Cette famille contient encore des produits."));
    const auto &categories = db.categoriesLocales();
    if (!db.selectionner(categories, {.condition = categories.familleUuid().egal(avant->uuid()), .limite = 1}).empty())
        throw familleNonVide(QStringLiteral("Cette famille contient encore des catégories."));

    // Reached with no product and no category naming the family, so the deletion leaves neither of
    // them pointing at a missing row.
    const auto &table = db.famillesLocales();
    _contexte.operer(types_operation::famille_supprimer, Json{{"uuid", avant->uuid().toStdString()}},
                     InstantaneAnnulation::entree(table, avant->uuid(), avant),
                     [&] { db.supprimer(table, table.uuid().egal(avant->uuid())); });
}
