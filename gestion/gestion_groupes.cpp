/*
 * Creates, changes and deletes groups of rights in the local database. Names go through
 * _validerNom and codes through exigerDelegable, which compares them with the user's own rights.
 * modifierGroupe starts from the stored group, replaces what the JSON object gives and gathers the
 * differences, while a system group is turned away before its fields are looked at. Each write
 * ends in ContexteLocal::operer, which receives the payload, a snapshot of the earlier row and the
 * lambda for the table.
 */
#include "gestion/gestion_groupes.h"

#include "data/app_database.h"
#include "gestion/champs_modifiables.h"
#include "gestion/codes_groupe.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "data/instantane_annulation.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ContexteLocal::Json;

// Used for a name that is too short and also handed to texteChamp in modifierGroupe, so that both
// cases can give one message.
GestionException nomRequis()
{
    return GestionException(QStringLiteral("nom_requis"),
                            QStringLiteral("Le nom du groupe doit contenir au moins 2 caractères."));
}

GestionException introuvable()
{
    return GestionException(QStringLiteral("introuvable"), QStringLiteral("Groupe introuvable."));
}

// None becomes a JSON null, so the key stays in the payload and a cleared description can be told
// from an untouched one.
Json versJson(const std::optional<QString> &texte)
{
    return texte ? Json(texte->toStdString()) : Json();
}

// One entry that is not text refuses the whole list. An empty array is accepted and gives a group
// without rights. The result goes through codesTries like the stored codes, so that modifierGroupe
// can compare the two lists directly.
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

GestionGroupes::GestionGroupes(const ContexteLocal &contexte)
    : _contexte(contexte)
{
}

std::optional<GroupeLocal> GestionGroupes::groupe(const QString &uuid) const
{
    AppDatabase &db = _contexte.base();
    return db.groupesLocaux().trouver(uuid);
}

// Every code must be held, unlike aUnDroit, where one is enough: a user with a and b who gives a
// and c is refused because of c. An empty list passes.
void GestionGroupes::exigerDelegable(const QStringList &codes) const
{
    // The system group is let through before the rights are even read.
    if (_contexte.groupeSysteme())
        return;
    const QSet<QString> droits = _contexte.mesDroits();
    for (const QString &code : codes) {
        if (!droits.contains(code))
            throw GestionException(QStringLiteral("permission_non_delegable"),
                                   QStringLiteral("Vous ne pouvez pas accorder des droits que vous n'avez pas."));
    }
}

// The length is taken after trimming, so " A " counts 1 and is refused while " RH " counts 2 and
// passes. Uniqueness ignores case and covers all local groups except sauf; without sauf none is
// excepted.
void GestionGroupes::_validerNom(const QString &nom, const std::optional<QString> &sauf) const
{
    const QString nettoye = nom.trimmed();
    if (nettoye.size() < 2)
        throw nomRequis();
    const QString cherche = nettoye.toLower();
    AppDatabase &db = _contexte.base();
    for (const GroupeLocal &groupe : db.selectionner(db.groupesLocaux())) {
        if (groupe.uuid() != sauf && groupe.name().toLower() == cherche)
            throw GestionException(QStringLiteral("groupe_existant"), QStringLiteral("Un groupe porte déjà ce nom."));
    }
}

QString GestionGroupes::creerGroupe(const QString &nom, const std::optional<QString> &description,
                                    const QSet<QString> &codes)
{
    _contexte.exiger({droits::groups_create, droits::groups_manage});
    _validerNom(nom);
    // The set has no order of its own, so the list is put in shape once and then used for the
    // check, the payload and the row.
    const QStringList liste = codesTries(codes.values());
    exigerDelegable(liste);

    const QString uuid = _contexte.nouvelUuid();
    // _validerNom trims a copy for its tests and returns nothing, so the name is trimmed again for
    // storing.
    const QString nettoye = nom.trimmed();
    const std::optional<QString> texte = texteNettoye(description);
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"name", nettoye.toStdString()},
                          {"description", versJson(texte)},
                          {"permissions", tableauCodes(liste)}};
    AppDatabase &db = _contexte.base();
    const auto &table = db.groupesLocaux();
    const auto ligne =
        GroupesLocauxCompanion::insert(uuid, nettoye, {.description = texte, .permissions = texteCodes(liste)});
    _contexte.operer(types_operation::groupe_creer, payload, InstantaneAnnulation::entree(table, uuid, std::nullopt),
                     [&] { db.inserer(table, ligne); });
    return uuid;
}

void GestionGroupes::modifierGroupe(const QString &uuid, const Json &champs)
{
    _contexte.exiger({droits::groups_edit, droits::groups_manage});
    const std::optional<GroupeLocal> avant = groupe(uuid);
    if (!avant)
        throw introuvable();
    // Comes before the fields are examined, so a system group is refused even when champs would
    // change nothing.
    if (avant->systeme())
        throw GestionException(QStringLiteral("groupe_systeme"),
                               QStringLiteral("Un groupe système ne peut pas être modifié."));
    exigerChampsModifiables(champs, {QStringLiteral("name"), QStringLiteral("description"),
                                     QStringLiteral("permissions")});

    Json changes = Json::object();
    QString nom = avant->name();
    if (champs.contains("name")) {
        // A name for which texteChamp gives no text becomes an empty one, which _validerNom then
        // refuses as too short.
        nom = texteChamp(champs, "name", nomRequis()).value_or(QString()).trimmed();
        // The group's own uuid is excepted, so sending its present name again, or the same name in
        // another case, is not a clash.
        _validerNom(nom, uuid);
        if (nom != avant->name())
            changes["name"] = nom.toStdString();
    }
    std::optional<QString> description = avant->description();
    if (champs.contains("description")) {
        const GestionException refus(QStringLiteral("description_invalide"),
                                     QStringLiteral("La description doit être un texte."));
        // Cleaned before the comparison, so blanks typed around an unchanged description are not
        // sent as a change.
        description = texteNettoye(texteChamp(champs, "description", refus));
        if (description != avant->description())
            changes["description"] = versJson(description);
    }
    // The stored codes take the same form as the given ones; compared raw, the same codes in
    // another order could look like a change.
    const QStringList stockes = codesTries(codesDuGroupe(*avant));
    QStringList codes = stockes;
    if (champs.contains("permissions")) {
        codes = codesDonnes(champs.at("permissions"));
        // Gathers what the change would add: with a and b stored and b and c given, just c has to
        // be delegable.
        QStringList ajoutes;
        for (const QString &code : codes) {
            if (!stockes.contains(code))
                ajoutes.append(code);
        }
        // Codes the group already had may stay, held or not.
        exigerDelegable(ajoutes);
        // The lists are compared whole, so a code taken away is a change as much as one added.
        if (codes != stockes)
            changes["permissions"] = tableauCodes(codes);
    }
    if (changes.empty())
        return;

    AppDatabase &db = _contexte.base();
    const auto &table = db.groupesLocaux();
    // The three values began as the stored ones, so a key absent from champs writes back what the
    // group already had.
    const GroupesLocauxCompanion apres{.name = nom, .description = description, .permissions = texteCodes(codes)};
    _contexte.operer(types_operation::groupe_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", changes}},
                     InstantaneAnnulation::entree(table, uuid, avant),
                     [&] { db.mettreAJour(table, apres, table.uuid().egal(uuid)); });
}

void GestionGroupes::supprimerGroupe(const QString &uuid)
{
    _contexte.exiger({droits::groups_delete, droits::groups_manage});
    const std::optional<GroupeLocal> avant = groupe(uuid);
    if (!avant)
        throw introuvable();
    if (avant->systeme())
        throw GestionException(QStringLiteral("groupe_systeme"),
                               QStringLiteral("Un groupe système ne peut pas être supprimé."));
    AppDatabase &db = _contexte.base();
    const auto &utilisateurs = db.utilisateursLocaux();
    // A group still given to a user is kept, since deleting it would leave that user naming a
    // group that is gone. One such user is enough, hence the limit of 1.
    if (!db.selectionner(utilisateurs, {.condition = utilisateurs.groupUuid().egal(uuid), .limite = 1}).empty())
        throw GestionException(QStringLiteral("groupe_utilise"),
                               QStringLiteral("Ce groupe est encore attribué à des utilisateurs."));

    const auto &table = db.groupesLocaux();
    _contexte.operer(types_operation::groupe_supprimer, Json{{"uuid", uuid.toStdString()}},
                     InstantaneAnnulation::entree(table, uuid, avant),
                     [&] { db.supprimer(table, table.uuid().egal(uuid)); });
}
