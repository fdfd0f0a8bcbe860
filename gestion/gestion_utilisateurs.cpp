/*
 * Creates and edits user accounts and resets their passwords, each through an operation handed to
 * the context. Every public method first requires a right, then validates its input and the
 * caller's authority, and calls operer last, so a refusal on the way leaves nothing written.
 * _exigerAutoriteSur judges the group an account is in now, _exigerGroupeAttribuable the group it
 * is about to join. Creation and edition pair the local write with a snapshot of the state before
 * it; a password reset writes no local row.
 */
#include "gestion/gestion_utilisateurs.h"

#include "gestion/adresse_email.h"
#include "data/app_database.h"
#include "gestion/champs_modifiables.h"
#include "gestion/codes_groupe.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/gestion_groupes.h"
#include "gestion/identifiant_connexion.h"
#include "data/instantane_annulation.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <algorithm>

namespace {

using Json = ContexteLocal::Json;

// The refusal text below repeats this number, so the two must change together.
constexpr qsizetype motDePasseMin = 8;

// Built here rather than thrown, because texteChamp also takes it as the refusal for a value that
// is not a text.
GestionException nomRequis()
{
    return GestionException(QStringLiteral("nom_requis"), QStringLiteral("Le nom doit contenir au moins 2 caractères."));
}

GestionException emailInvalide()
{
    return GestionException(QStringLiteral("email_invalide"), QStringLiteral("Adresse e-mail invalide."));
}

GestionException groupeInconnu()
{
    return GestionException(QStringLiteral("groupe_inconnu"), QStringLiteral("Groupe inconnu."));
}

GestionException statutInvalide()
{
    return GestionException(QStringLiteral("statut_invalide"), QStringLiteral("Statut invalide."));
}

// The password is measured as typed, blanks included: 7 characters are refused, 8 pass.
void exigerMotDePasse(const QString &motDePasse)
{
    if (motDePasse.size() < motDePasseMin)
        throw GestionException(QStringLiteral("mot_de_passe_court"),
                               QStringLiteral("Le mot de passe doit contenir au moins 8 caractères."));
}

UtilisateurLocal utilisateurExistant(AppDatabase &db, const QString &uuid)
{
    auto compte = db.utilisateursLocaux().trouver(uuid);
    if (!compte)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Utilisateur introuvable."));
    return std::move(*compte);
}

// None becomes JSON null, so the key stays in the payload with an explicit empty value.
Json versJson(const std::optional<QString> &texte)
{
    return texte ? Json(texte->toStdString()) : Json();
}

} // namespace

// Both services are held by reference and must outlive this object.
GestionUtilisateurs::GestionUtilisateurs(const ContexteLocal &contexte, const GestionGroupes &groupes)
    : _contexte(contexte)
    , _groupes(groupes)
{
}

void GestionUtilisateurs::_exigerAutoriteSur(const UtilisateurLocal &cible) const
{
    // Three cases need no comparison of rights: one's own account, a caller in a system group, and
    // an account without a group.
    if (cible.uuid() == _contexte.utilisateurUuid() || _contexte.groupeSysteme() || !cible.groupUuid())
        return;
    const std::optional<GroupeLocal> groupe = _groupes.groupe(*cible.groupUuid());
    // Tested before the codes, so holding every code of a system group does not open its accounts
    // to someone outside such a group.
    if (groupe && groupe->systeme())
        throw GestionException(QStringLiteral("compte_protege"),
                               QStringLiteral("Seul un membre d'un groupe système peut modifier ce compte."));
    const QSet<QString> droits = _contexte.mesDroits();
    // A group that is not on the workstation has rights nobody here can vouch for.
    const bool couvert = groupe && std::ranges::all_of(codesDuGroupe(*groupe), [&](const QString &code) {
        return droits.contains(code);
    });
    // With group codes A and B, a caller holding A alone is refused for B. A known group without
    // codes counts as covered, an unknown group does not.
    if (!couvert)
        throw GestionException(QStringLiteral("compte_protege"),
                               QStringLiteral("Vous ne pouvez pas modifier un compte qui a des droits que vous n'avez pas."));
}

void GestionUtilisateurs::_exigerGroupeAttribuable(const GroupeLocal &groupe) const
{
    // The codes and the system flag are separate conditions: a system group whose codes pass here
    // is still refused below to a caller outside one.
    _groupes.exigerDelegable(codesDuGroupe(groupe));
    if (groupe.systeme() && !_contexte.groupeSysteme())
        throw GestionException(QStringLiteral("permission_non_delegable"),
                               QStringLiteral("Vous ne pouvez pas accorder des droits que vous n'avez pas."));
}

QString GestionUtilisateurs::creerUtilisateur(const QString &email, const std::optional<QString> &groupeUuid,
                                              const QString &identifiant, const QString &motDePasse,
                                              const QString &nom, const QString &telephone)
{
    _contexte.exiger({droits::users_create});
    const QString nomNettoye = nom.trimmed();
    if (nomNettoye.size() < 2)
        throw nomRequis();
    // Trimmed before the pattern check, which accepts no blanks; the case is kept as typed for
    // storage.
    const QString login = identifiant.trimmed();
    if (!identifiantValide(login))
        throw GestionException(QStringLiteral("identifiant_invalide"),
                               QStringLiteral("Identifiant : 3 à 60 caractères (lettres, chiffres, . _ -)."));
    exigerMotDePasse(motDePasse);
    // The e-mail is optional: a blank one becomes none and skips both the format and the
    // uniqueness checks.
    const std::optional<QString> adresse = texteNettoye(email);
    if (adresse && !adresseEmailValide(*adresse))
        throw emailInvalide();

    AppDatabase &db = _contexte.base();
    const auto &table = db.utilisateursLocaux();
    // One read of the accounts serves both uniqueness tests. They see the accounts present in the
    // local table.
    const auto comptes = db.selectionner(table);
    const auto pris = [&](auto valeur) {
        return std::ranges::any_of(comptes, [&](const UtilisateurLocal &compte) { return valeur(compte); });
    };
    // Compared without regard to case: "Paul" is refused when "paul" exists.
    if (pris([&](const UtilisateurLocal &c) { return c.username().toLower() == login.toLower(); }))
        throw GestionException(QStringLiteral("identifiant_deja_utilise"),
                               QStringLiteral("Cet identifiant est déjà utilisé."));
    // An account without e-mail compares as an empty text, which cannot equal adresse, since
    // texteNettoye gives no empty text.
    if (adresse && pris([&](const UtilisateurLocal &c) { return c.email().value_or(QString()).toLower() == adresse->toLower(); }))
        throw GestionException(QStringLiteral("email_deja_utilise"), QStringLiteral("Cet e-mail est déjà utilisé."));
    // The parameter is optional but a group is required: none and an unknown uuid end in the same
    // refusal.
    const std::optional<GroupeLocal> groupe = groupeUuid ? _groupes.groupe(*groupeUuid) : std::nullopt;
    if (!groupe)
        throw groupeInconnu();
    _exigerGroupeAttribuable(*groupe);

    // The same uuid goes into the payload, the local row, the snapshot and the return value, so
    // they all name one account.
    const QString uuid = _contexte.nouvelUuid();
    const std::optional<QString> tel = texteNettoye(telephone);
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"name", nomNettoye.toStdString()},
                          {"username", login.toStdString()},
                          {"email", versJson(adresse)},
                          {"telephone", versJson(tel)},
                          {"password", motDePasse.toStdString()},
                          {"group_uuid", groupe->uuid().toStdString()}};
    const auto ligne = UtilisateursLocauxCompanion::insert(
        uuid, nomNettoye, login, {.email = adresse, .telephone = tel, .groupUuid = groupe->uuid()});
    // The snapshot holds no earlier row, since the account did not exist before.
    _contexte.operer(types_operation::utilisateur_creer, payload,
                     InstantaneAnnulation::entree(table, uuid, std::nullopt), [&] { db.inserer(table, ligne); });
    return uuid;
}

// Each field follows the same path: take the given value or the stored one, validate it, and add
// it to changes if it differs.
void GestionUtilisateurs::modifierUtilisateur(const QString &uuid, const Json &champs)
{
    _contexte.exiger({droits::users_edit});
    AppDatabase &db = _contexte.base();
    const auto &table = db.utilisateursLocaux();
    // A copy of the row as it stood; it supplies the fallback values, the comparisons and the undo
    // snapshot.
    const UtilisateurLocal avant = utilisateurExistant(db, uuid);
    exigerChampsModifiables(champs, {QStringLiteral("name"), QStringLiteral("email"), QStringLiteral("telephone"),
                                     QStringLiteral("group_uuid"), QStringLiteral("statut")});
    // Judged on the current group, so moving an account elsewhere takes authority over the group
    // it leaves as well as the right to grant the new one.
    _exigerAutoriteSur(avant);

    Json changes = Json::object();
    // A number is refused by texteChamp and a null by the length check below, both as
    // "nom_requis".
    const QString nom = champs.contains("name") ? texteChamp(champs, "name", nomRequis()).value_or(QString()).trimmed()
                                                : avant.name();
    if (nom.size() < 2)
        throw nomRequis();
    if (nom != avant.name())
        changes["name"] = nom.toStdString();

    // Null or a blank text clears the e-mail; a value of another type is refused as
    // "email_invalide".
    const std::optional<QString> email =
        champs.contains("email") ? texteNettoye(texteChamp(champs, "email", emailInvalide())) : avant.email();
    if (email && !adresseEmailValide(*email))
        throw emailInvalide();
    if (email != avant.email())
        changes["email"] = versJson(email);

    // Raised for a value that is neither text nor null; the content of the number is not checked
    // here.
    const GestionException telephoneInvalide(QStringLiteral("telephone_invalide"),
                                             QStringLiteral("Le téléphone doit être un texte."));
    const std::optional<QString> telephone = champs.contains("telephone")
        ? texteNettoye(texteChamp(champs, "telephone", telephoneInvalide))
        : avant.telephone();
    if (telephone != avant.telephone())
        changes["telephone"] = versJson(telephone);

    std::optional<QString> groupeUuid = avant.groupUuid();
    if (champs.contains("group_uuid")) {
        const std::optional<QString> choisi = texteChamp(champs, "group_uuid", groupeInconnu());
        // Sending back the current group needs no assignment right, so a caller may submit it
        // unchanged. Null for an account that has a group is refused as unknown: a group can be
        // replaced here, not removed.
        if (choisi != avant.groupUuid()) {
            _contexte.exiger({droits::users_assign_group});
            const std::optional<GroupeLocal> groupe = choisi ? _groupes.groupe(*choisi) : std::nullopt;
            if (!groupe)
                throw groupeInconnu();
            _exigerGroupeAttribuable(*groupe);
            groupeUuid = groupe->uuid();
            changes["group_uuid"] = groupe->uuid().toStdString();
        }
    }

    QString statut = avant.statut();
    if (champs.contains("statut")) {
        const QString demande = texteChamp(champs, "statut", statutInvalide()).value_or(QString());
        if (demande != avant.statut()) {
            // Parsed to check the value and to recognise the caller's own deactivation; the text
            // as given is what gets stored. An unchanged status skips this step.
            const std::optional<UtilisateurLocalStatut> valeur = lireUtilisateurLocalStatut(demande);
            if (!valeur)
                throw statutInvalide();
            if (*valeur == UtilisateurLocalStatut::in && uuid == _contexte.utilisateurUuid())
                throw GestionException(QStringLiteral("auto_desactivation"),
                                       QStringLiteral("Vous ne pouvez pas désactiver votre propre compte."));
            statut = demande;
            changes["statut"] = statut.toStdString();
        }
    }
    // Without a real difference, no operation is recorded.
    if (changes.empty())
        return;

    const UtilisateursLocauxCompanion apres{
        .name = nom, .email = email, .telephone = telephone, .groupUuid = groupeUuid, .statut = statut};
    // The payload carries the changed fields alone, while the local update also rewrites the
    // others with their stored values.
    _contexte.operer(types_operation::utilisateur_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", changes}},
                     InstantaneAnnulation::entree(table, uuid, std::optional<UtilisateurLocal>(avant)),
                     [&] { db.mettreAJour(table, apres, table.uuid().egal(uuid)); });
}

void GestionUtilisateurs::reinitialiserMotDePasse(const QString &uuid, const QString &motDePasse)
{
    // One code of the list is enough. users_edit serves in both cases; the other code depends on
    // whose password it is.
    if (uuid == _contexte.utilisateurUuid())
        _contexte.exiger({droits::users_edit_pass, droits::users_edit});
    else
        _contexte.exiger({droits::users_reinitiliser_mdp, droits::users_edit});
    exigerMotDePasse(motDePasse);
    // Also refuses an unknown uuid, before the operation is recorded. For one's own account the
    // authority check passes at once.
    _exigerAutoriteSur(utilisateurExistant(_contexte.base(), uuid));

    // The password never enters a local table: the payload alone carries it.
    _contexte.operer(types_operation::utilisateur_mot_de_passe,
                     Json{{"uuid", uuid.toStdString()}, {"password", motDePasse.toStdString()}}, std::nullopt, [] {});
}
