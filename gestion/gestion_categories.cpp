#include "gestion_service.h"

#include "gestion_exception.h"

namespace {

using Json = GestionService::Json;

constexpr qsizetype libelleMax = 190;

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
    return actif ? QStringLiteral("ac") : QStringLiteral("in");
}

// The family's status plays no part: an inactive family still takes categories.
void exigerFamilleConnue(GestionService &gestion, const std::optional<QString> &familleUuid)
{
    if (familleUuid && !gestion._famille(*familleUuid))
        throw GestionException(QStringLiteral("famille_inconnue"), QStringLiteral("Famille inconnue."));
}

} // namespace

CategorieLocale GestionService::_categorie(const QString &uuid)
{
    AppDatabase &db = _base();
    const auto &table = db.categoriesLocales();
    auto lignes = db.selectionner(table, {.condition = table.uuid().egal(uuid), .limite = 1});
    if (lignes.empty())
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Catégorie introuvable."));
    return std::move(lignes.front());
}

QString GestionService::creerCategorie(const QString &description, const std::optional<QString> &familleUuid,
                                       const QString &libelle)
{
    _exiger({QStringLiteral("prodducts.categorie_edit")});
    const QString nettoye = libelleExige(libelle);
    if (nettoye.size() > libelleMax)
        throw GestionException(QStringLiteral("libelle_trop_long"),
                               QStringLiteral("Le libellé est trop long (190 caractères)."));
    exigerFamilleConnue(*this, familleUuid);
    const std::optional<QString> texte = _vide(description);

    AppDatabase &db = _base();
    const auto &table = db.categoriesLocales();
    const QString uuid = _nouvelUuid();
    const Json payload{{"uuid", uuid.toStdString()},
                       {"libelle", nettoye.toStdString()},
                       {"description", TexteOuNul::versJson(texte)},
                       {"famille_uuid", TexteOuNul::versJson(familleUuid)}};
    _operer(
        [&] {
            db.inserer(table, CategoriesLocalesCompanion::insert(
                                  uuid, nettoye, {.description = texte, .familleUuid = familleUuid}));
        },
        [&] { return _snap(table, uuid, std::nullopt); }, payload, QStringLiteral("categorie.creer"));
    return uuid;
}

void GestionService::modifierCategorie(const QString &uuid, bool actif, const QString &description,
                                       const std::optional<QString> &familleUuid, const QString &libelle)
{
    _exiger({QStringLiteral("prodducts.categorie_edit")});
    const CategorieLocale avant = _categorie(uuid);
    const QString nettoye = libelleExige(libelle);
    exigerFamilleConnue(*this, familleUuid);
    const std::optional<QString> texte = _vide(description);
    const QString statut = statutDe(actif);

    Json champs = Json::object();
    if (nettoye != avant.libelle())
        champs["libelle"] = nettoye.toStdString();
    if (texte != avant.description())
        champs["description"] = TexteOuNul::versJson(texte);
    if (familleUuid != avant.familleUuid())
        champs["famille_uuid"] = TexteOuNul::versJson(familleUuid);
    if (actif != (avant.statut() == QStringLiteral("ac")))
        champs["statut"] = statut.toStdString();
    if (champs.empty())
        return;

    AppDatabase &db = _base();
    const auto &table = db.categoriesLocales();
    const CategoriesLocalesCompanion apres{
        .libelle = nettoye, .description = texte, .familleUuid = familleUuid, .statut = statut};
    _operer([&] { db.mettreAJour(table, apres, table.uuid().egal(avant.uuid())); },
            [&] { return _snap(table, avant.uuid(), std::optional(avant)); },
            Json{{"uuid", avant.uuid().toStdString()}, {"champs", champs}}, QStringLiteral("categorie.modifier"));
}

void GestionService::supprimerCategorie(const QString &uuid)
{
    _exiger({QStringLiteral("products.categorie_delete")});
    const CategorieLocale avant = _categorie(uuid);
    AppDatabase &db = _base();
    const auto &produits = db.produitsLocaux();
    if (!db.selectionner(produits, {.condition = produits.categorieUuid().egal(avant.uuid()), .limite = 1}).empty())
        throw GestionException(QStringLiteral("categorie_non_vide"),
                               QStringLiteral("Impossible de supprimer cette catégorie car elle contient des produits."));

    const auto &table = db.categoriesLocales();
    _operer([&] { db.supprimer(table, table.uuid().egal(avant.uuid())); },
            [&] { return _snap(table, avant.uuid(), std::optional(avant)); }, Json{{"uuid", avant.uuid().toStdString()}},
            QStringLiteral("categorie.supprimer"));
}
