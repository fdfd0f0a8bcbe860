#include "gestion_service.h"

#include "champs_modifiables.h"
#include "codes_groupe.h"
#include "gestion_exception.h"
#include "valeurs_changement.h"

namespace {

using Json = GestionService::Json;

GestionException nomRequis()
{
    return GestionException(QStringLiteral("nom_requis"),
                            QStringLiteral("Le nom du groupe doit contenir au moins 2 caractères."));
}

GestionException introuvable()
{
    return GestionException(QStringLiteral("introuvable"), QStringLiteral("Groupe introuvable."));
}

Json versJson(const std::optional<QString> &texte)
{
    return texte ? Json(texte->toStdString()) : Json();
}

QStringList codesDonnes(const Json &valeur)
{
    const GestionException refus(QStringLiteral("permissions_invalides"),
                                 QStringLiteral("Les droits doivent être une liste de codes."));
    if (!valeur.is_array())
        throw refus;
    QStringList codes;
    for (const Json &code : valeur) {
        if (!code.is_string())
            throw refus;
        codes.append(QString::fromStdString(code.get<std::string>()));
    }
    return codesTries(codes);
}

} // namespace

std::optional<GroupeLocal> GestionService::_groupe(const QString &uuid)
{
    const auto &table = _base().groupesLocaux();
    const auto lignes = _base().selectionner(table, {.condition = table.uuid().egal(uuid), .limite = 1});
    if (lignes.empty())
        return std::nullopt;
    return lignes.front();
}

void GestionService::_exigerDelegable(const QStringList &codes)
{
    if (_groupeSysteme())
        return;
    const QSet<QString> droits = mesDroits();
    for (const QString &code : codes) {
        if (!droits.contains(code))
            throw GestionException(QStringLiteral("permission_non_delegable"),
                                   QStringLiteral("Vous ne pouvez pas accorder des droits que vous n'avez pas."));
    }
}

void GestionService::_validerNomGroupe(const QString &nom, const std::optional<QString> &sauf)
{
    const QString nettoye = nom.trimmed();
    if (nettoye.size() < 2)
        throw nomRequis();
    const QString cherche = nettoye.toLower();
    for (const GroupeLocal &groupe : _base().selectionner(_base().groupesLocaux())) {
        if (groupe.uuid() != sauf && groupe.name().toLower() == cherche)
            throw GestionException(QStringLiteral("groupe_existant"), QStringLiteral("Un groupe porte déjà ce nom."));
    }
}

QString GestionService::creerGroupe(const QString &nom, const std::optional<QString> &description,
                                    const QSet<QString> &codes)
{
    _exiger({QStringLiteral("groups.create"), QStringLiteral("groups.manage")});
    _validerNomGroupe(nom);
    const QStringList liste = codesTries(codes.values());
    _exigerDelegable(liste);

    const QString uuid = _nouvelUuid();
    const QString nettoye = nom.trimmed();
    const std::optional<QString> texte = _vide(description);
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"name", nettoye.toStdString()},
                          {"description", versJson(texte)},
                          {"permissions", tableauCodes(liste)}};
    AppDatabase &db = _base();
    const auto &table = db.groupesLocaux();
    _operer([&] {
        db.inserer(table, GroupesLocauxCompanion::insert(uuid, nettoye,
                                                          {.description = texte, .permissions = texteCodes(liste)}));
    }, [&] { return _snap(table, uuid, std::nullopt); }, payload, QStringLiteral("groupe.creer"));
    return uuid;
}

void GestionService::modifierGroupe(const QString &uuid, const Json &champs)
{
    _exiger({QStringLiteral("groups.edit"), QStringLiteral("groups.manage")});
    const std::optional<GroupeLocal> avant = _groupe(uuid);
    if (!avant)
        throw introuvable();
    if (avant->systeme())
        throw GestionException(QStringLiteral("groupe_systeme"),
                               QStringLiteral("Un groupe système ne peut pas être modifié."));
    exigerChampsModifiables(champs, {QStringLiteral("name"), QStringLiteral("description"),
                                     QStringLiteral("permissions")});

    Json changes = Json::object();
    QString nom = avant->name();
    if (champs.contains("name")) {
        nom = texteChamp(champs, "name", nomRequis()).value_or(QString()).trimmed();
        _validerNomGroupe(nom, uuid);
        if (nom != avant->name())
            changes["name"] = nom.toStdString();
    }
    std::optional<QString> description = avant->description();
    if (champs.contains("description")) {
        const GestionException refus(QStringLiteral("description_invalide"),
                                     QStringLiteral("La description doit être un texte."));
        description = _vide(texteChamp(champs, "description", refus));
        if (description != avant->description())
            changes["description"] = versJson(description);
    }
    const QStringList stockes = codesTries(codesDuGroupe(*avant));
    QStringList codes = stockes;
    if (champs.contains("permissions")) {
        codes = codesDonnes(champs.at("permissions"));
        QStringList ajoutes;
        for (const QString &code : codes) {
            if (!stockes.contains(code))
                ajoutes.append(code);
        }
        // Codes the group already had may stay, held or not.
        _exigerDelegable(ajoutes);
        if (codes != stockes)
            changes["permissions"] = tableauCodes(codes);
    }
    if (changes.empty())
        return;

    AppDatabase &db = _base();
    const auto &table = db.groupesLocaux();
    const GroupesLocauxCompanion apres{.name = nom, .description = description, .permissions = texteCodes(codes)};
    _operer([&] { db.mettreAJour(table, apres, table.uuid().egal(uuid)); },
            [&] { return _snap(table, uuid, avant); }, Json{{"uuid", uuid.toStdString()}, {"champs", changes}},
            QStringLiteral("groupe.modifier"));
}

void GestionService::supprimerGroupe(const QString &uuid)
{
    _exiger({QStringLiteral("groups.delete"), QStringLiteral("groups.manage")});
    const std::optional<GroupeLocal> avant = _groupe(uuid);
    if (!avant)
        throw introuvable();
    if (avant->systeme())
        throw GestionException(QStringLiteral("groupe_systeme"),
                               QStringLiteral("Un groupe système ne peut pas être supprimé."));
    AppDatabase &db = _base();
    const auto &utilisateurs = db.utilisateursLocaux();
    if (!db.selectionner(utilisateurs, {.condition = utilisateurs.groupUuid().egal(uuid), .limite = 1}).empty())
        throw GestionException(QStringLiteral("groupe_utilise"),
                               QStringLiteral("Ce groupe est encore attribué à des utilisateurs."));

    const auto &table = db.groupesLocaux();
    _operer([&] { db.supprimer(table, table.uuid().egal(uuid)); }, [&] { return _snap(table, uuid, avant); },
            Json{{"uuid", uuid.toStdString()}}, QStringLiteral("groupe.supprimer"));
}
