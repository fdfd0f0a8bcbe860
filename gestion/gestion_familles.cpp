#include "gestion_service.h"

#include "gestion_exception.h"

namespace {

using Json = GestionService::Json;

GestionException familleIntrouvable()
{
    return {QStringLiteral("introuvable"), QStringLiteral("Famille introuvable.")};
}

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

GestionException familleNonVide(const QString &message)
{
    return {QStringLiteral("famille_non_vide"), message};
}

} // namespace

std::optional<FamilleLocale> GestionService::_famille(const QString &uuid)
{
    AppDatabase &db = _base();
    const auto &table = db.famillesLocales();
    auto lignes = db.selectionner(table, {.condition = table.uuid().egal(uuid), .limite = 1});
    if (lignes.empty())
        return std::nullopt;
    return std::move(lignes.front());
}

bool GestionService::_nomFamilleExiste(const QString &nom, const std::optional<QString> &sauf)
{
    const QString cle = nom.toLower();
    for (const FamilleLocale &famille : _base().selectionner(_base().famillesLocales())) {
        if (famille.uuid() != sauf && famille.nom().toLower() == cle)
            return true;
    }
    return false;
}

QString GestionService::creerFamille(const QString &nom)
{
    _exiger({QStringLiteral("products.famille_edit"), QStringLiteral("products.familles")});
    const QString nettoye = nomExige(nom);
    if (_nomFamilleExiste(nettoye))
        throw familleExistante();

    AppDatabase &db = _base();
    const auto &table = db.famillesLocales();
    const QString uuid = _nouvelUuid();
    _operer([&] { db.inserer(table, FamillesLocalesCompanion::insert(uuid, nettoye)); },
            [&] { return _snap(table, uuid, std::nullopt); },
            Json{{"uuid", uuid.toStdString()}, {"nom", nettoye.toStdString()}}, QStringLiteral("famille.creer"));
    return uuid;
}

void GestionService::renommerFamille(const QString &uuid, const QString &nom)
{
    _exiger({QStringLiteral("products.famille_edit")});
    const auto avant = _famille(uuid);
    if (!avant)
        throw familleIntrouvable();
    const QString nettoye = nomExige(nom);
    if (nettoye == avant->nom())
        return;
    if (_nomFamilleExiste(nettoye, avant->uuid()))
        throw familleExistante();

    AppDatabase &db = _base();
    const auto &table = db.famillesLocales();
    const Json payload{{"uuid", avant->uuid().toStdString()}, {"champs", {{"nom", nettoye.toStdString()}}}};
    _operer([&] { db.mettreAJour(table, FamillesLocalesCompanion{.nom = nettoye}, table.uuid().egal(avant->uuid())); },
            [&] { return _snap(table, avant->uuid(), avant); }, payload, QStringLiteral("famille.modifier"));
}

void GestionService::supprimerFamille(const QString &uuid)
{
    _exiger({QStringLiteral("products.famille_delete")});
    const auto avant = _famille(uuid);
    if (!avant)
        throw familleIntrouvable();
    AppDatabase &db = _base();
    const auto &produits = db.produitsLocaux();
    if (!db.selectionner(produits, {.condition = produits.familleUuid().egal(avant->uuid()), .limite = 1}).empty())
        throw familleNonVide(QStringLiteral("Cette famille contient encore des produits."));
    const auto &categories = db.categoriesLocales();
    if (!db.selectionner(categories, {.condition = categories.familleUuid().egal(avant->uuid()), .limite = 1}).empty())
        throw familleNonVide(QStringLiteral("Cette famille contient encore des catégories."));

    const auto &table = db.famillesLocales();
    _operer([&] { db.supprimer(table, table.uuid().egal(avant->uuid())); },
            [&] { return _snap(table, avant->uuid(), avant); }, Json{{"uuid", avant->uuid().toStdString()}},
            QStringLiteral("famille.supprimer"));
}
