/*
 * Creates, changes and deletes product categories in the local database. Each of the three writing
 * methods checks the right first, then validates its input against the local rows, and last gives
 * ContexteLocal::operer an operation type, a JSON payload, a snapshot made from the row as it was
 * and a lambda that writes the table. The refusals raised here come before that call, so none of
 * them leaves a row half changed.
 */
#include "gestion/gestion_categories.h"

#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/gestion_familles.h"
#include "data/instantane_annulation.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"

namespace {

using Json = ContexteLocal::Json;

// creerCategorie compares this with QString::size, which counts UTF-16 units: 190 passes, 191 is
// refused, and a character outside the basic plane takes two.
constexpr qsizetype libelleMax = 190;

// Gives back the trimmed text so that the caller compares, stores and sends one same form: "
// Boissons " becomes "Boissons", and a text of blanks alone throws.
QString libelleExige(const QString &libelle)
{
    QString nettoye = libelle.trimmed();
    if (nettoye.isEmpty())
        throw GestionException(QStringLiteral("libelle_requis"), QStringLiteral("Le libelle est obligatoire."));
    return nettoye;
}

// A text or null, as the payloads carry it.
using TexteOuNul = TypeChamp<std::optional<QString>>;

QString statutDe(bool actif)
{
    return actif ? texteDe(CategorieLocaleStatut::ac) : texteDe(CategorieLocaleStatut::in);
}

} // namespace

GestionCategories::GestionCategories(const ContexteLocal &contexte, const GestionFamilles &familles)
    : _contexte(contexte)
    , _familles(familles)
{
}

void GestionCategories::_exigerFamilleConnue(const std::optional<QString> &familleUuid) const
{
    // No uuid means a category without a family and passes; a given one must be found among the
    // local families.
    if (familleUuid && !_familles.famille(*familleUuid))
        throw GestionException(QStringLiteral("famille_inconnue"), QStringLiteral("Famille inconnue."));
}

CategorieLocale GestionCategories::categorie(const QString &uuid) const
{
    AppDatabase &db = _contexte.base();
    auto trouvee = db.categoriesLocales().trouver(uuid);
    if (!trouvee)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Catégorie introuvable."));
    // The optional is a local about to be dropped, so its row is moved out rather than copied.
    return std::move(*trouvee);
}

QString GestionCategories::creerCategorie(const QString &description, const std::optional<QString> &familleUuid,
                                          const QString &libelle)
{
    _contexte.exiger({droits::prodducts_categorie_edit});
    const QString nettoye = libelleExige(libelle);
    if (nettoye.size() > libelleMax)
        throw GestionException(QStringLiteral("libelle_trop_long"),
                               QStringLiteral("Le libellé est trop long (190 caractères)."));
    _exigerFamilleConnue(familleUuid);
    const std::optional<QString> texte = texteNettoye(description);

    AppDatabase &db = _contexte.base();
    const auto &table = db.categoriesLocales();
    // This one value goes into the payload, the row and the snapshot and back to the caller, so
    // that all four name the same category.
    const QString uuid = _contexte.nouvelUuid();
    const Json payload{{"uuid", uuid.toStdString()},
                       {"libelle", nettoye.toStdString()},
                       {"description", TexteOuNul::versJson(texte)},
                       {"famille_uuid", TexteOuNul::versJson(familleUuid)}};
    const auto ligne =
        CategoriesLocalesCompanion::insert(uuid, nettoye, {.description = texte, .familleUuid = familleUuid});
    // The snapshot gets nullopt because no row existed before the creation. The lambda holds
    // references to table and ligne, so it must run before this method returns.
    _contexte.operer(types_operation::categorie_creer, payload,
                     InstantaneAnnulation::entree(table, uuid, std::nullopt), [&] { db.inserer(table, ligne); });
    return uuid;
}

void GestionCategories::modifierCategorie(const QString &uuid, bool actif, const QString &description,
                                          const std::optional<QString> &familleUuid, const QString &libelle)
{
    _contexte.exiger({droits::prodducts_categorie_edit});
    // Read ahead of the validation: an unknown uuid is refused as such even when the name is blank
    // too.
    const CategorieLocale avant = categorie(uuid);
    const QString nettoye = libelleExige(libelle);
    _exigerFamilleConnue(familleUuid);
    const std::optional<QString> texte = texteNettoye(description);
    const QString statut = statutDe(actif);

    // Collects the fields that differ, compared after cleaning: with "Jus" stored, "Jus " typed in
    // the form adds nothing.
    Json champs = Json::object();
    if (nettoye != avant.libelle())
        champs["libelle"] = nettoye.toStdString();
    if (texte != avant.description())
        champs["description"] = TexteOuNul::versJson(texte);
    if (familleUuid != avant.familleUuid())
        champs["famille_uuid"] = TexteOuNul::versJson(familleUuid);
    // The stored status is first reduced to active or not, so any stored text other than the
    // active one counts as inactive and, with actif false, adds no change.
    if (actif != (avant.statut() == texteDe(CategorieLocaleStatut::ac)))
        champs["statut"] = statut.toStdString();
    // A form saved without a real change records no operation.
    if (champs.empty())
        return;

    AppDatabase &db = _contexte.base();
    const auto &table = db.categoriesLocales();
    // The row receives all four values, changed or not, while the payload carries just the
    // differences in champs.
    const CategoriesLocalesCompanion apres{
        .libelle = nettoye, .description = texte, .familleUuid = familleUuid, .statut = statut};
    _contexte.operer(types_operation::categorie_modifier,
                     Json{{"uuid", avant.uuid().toStdString()}, {"champs", champs}},
                     InstantaneAnnulation::entree(table, avant.uuid(), std::optional(avant)),
                     [&] { db.mettreAJour(table, apres, table.uuid().egal(avant.uuid())); });
}

void GestionCategories::supprimerCategorie(const QString &uuid)
{
    _contexte.exiger({droits::products_categorie_delete});
    const CategorieLocale avant = categorie(uuid);
    AppDatabase &db = _contexte.base();
    const auto &produits = db.produitsLocaux();
    // One product is enough to refuse, hence the limit of 1. The condition looks at the category
    // alone, so a product counts whatever its status.
    if (!db.selectionner(produits, {.condition = produits.categorieUuid().egal(avant.uuid()), .limite = 1}).empty())
        throw GestionException(QStringLiteral("categorie_non_vide"),
                               QStringLiteral("Impossible de supprimer cette catégorie car elle contient des produits."));

    const auto &table = db.categoriesLocales();
    _contexte.operer(types_operation::categorie_supprimer, Json{{"uuid", avant.uuid().toStdString()}},
                     InstantaneAnnulation::entree(table, avant.uuid(), std::optional(avant)),
                     [&] { db.supprimer(table, table.uuid().egal(avant.uuid())); });
}
