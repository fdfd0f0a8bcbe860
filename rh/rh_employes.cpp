/*
 * Creates, edits and deletes employees, changes their status and sets their pay. The form is
 * checked by controler, then put in stored form by ChampsEmploye, from which both the payload and
 * the local columns are drawn so that the two agree. Each operation checks the right, validates
 * and reads what it needs before it calls _operer with the payload, snapshots of the rows it
 * touches and a lambda that writes them. Amounts stay in minor units in the local rows and are
 * converted by the base currency for the payload.
 */
#include "rh/rh_service.h"

#include "domain/monnaie_de_base.h"
#include "gestion/adresse_email.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"

namespace {

using Json = nlohmann::ordered_json;

// Input errors from this unit share one code, so only the message tells them apart.
GestionException invalide(const QString &message)
{
    return {QStringLiteral("payload_invalide"), message};
}

// Gives an explicit null, so the key stays in the payload instead of being left out.
Json texteOuNull(const std::optional<QString> &texte)
{
    if (!texte)
        return nullptr;
    return texte->toStdString();
}

// An invalid QDate counts as no date; formatting it would give an empty text, which would be
// stored as if it were a value.
std::optional<QString> jourOuAucun(const std::optional<QDate> &jour)
{
    if (!jour || !jour->isValid())
        return std::nullopt;
    return jour->toString(QStringLiteral("yyyy-MM-dd"));
}

// The employee's columns in their stored form, in the order the payloads
// name them.
struct ChampsEmploye
{
    // The one column that is not optional: controler has already refused a name that is blank once
    // trimmed.
    QString nom;
    std::optional<QString> prenom;
    // Taken as it comes, since controler lets through only "M", "F" or nothing.
    std::optional<QString> sexe;
    std::optional<QString> dateNaissance;
    std::optional<QString> telephone;
    std::optional<QString> email;
    std::optional<QString> adresse;
    std::optional<QString> fonction;
    std::optional<QString> departement;
    std::optional<QString> dateEmbauche;

    // Expects a form that controler has accepted; nothing is checked again here.
    explicit ChampsEmploye(const EmployeSaisie &saisie)
        : nom(saisie.nom.trimmed())
        , prenom(texteNettoye(saisie.prenom))
        , sexe(saisie.sexe)
        , dateNaissance(jourOuAucun(saisie.dateNaissance))
        , telephone(texteNettoye(saisie.telephone))
        , email(texteNettoye(saisie.email))
        , adresse(texteNettoye(saisie.adresse))
        , fonction(texteNettoye(saisie.fonction))
        , departement(texteNettoye(saisie.departement))
        , dateEmbauche(jourOuAucun(saisie.dateEmbauche))
    {
    }

    // Those of the payload that differ from the row's, a cleared one as null.
    Json differents(const EmployeLocal &ligne) const
    {
        // Starts as an empty object, so that modifierEmploye can test empty() to learn that
        // nothing changed. Both sides are in stored form, so blanks typed around an unchanged name
        // make no difference. A row with an email and a form without one give {"email": null}.
        Json champs = Json::object();
        if (nom != ligne.nom())
            champs["nom"] = nom.toStdString();
        // Pairs each key with pointers to the new and the old value, which avoids copying the
        // texts. The pointers hold only while this object and the row live, so the table must not
        // outlast the call.
        const std::pair<const char *, std::pair<const std::optional<QString> *, const std::optional<QString> *>> autres[] = {
            {"prenom", {&prenom, &ligne.prenom()}},
            {"sexe", {&sexe, &ligne.sexe()}},
            {"date_naissance", {&dateNaissance, &ligne.dateNaissance()}},
            {"telephone", {&telephone, &ligne.telephone()}},
            {"email", {&email, &ligne.email()}},
            {"adresse", {&adresse, &ligne.adresse()}},
            {"fonction", {&fonction, &ligne.fonction()}},
            {"departement", {&departement, &ligne.departement()}},
            {"date_embauche", {&dateEmbauche, &ligne.dateEmbauche()}},
        };
        for (const auto &[cle, valeurs] : autres) {
            // Compares the optionals themselves: two missing values are equal, and a missing one
            // differs from any text.
            if (*valeurs.first != *valeurs.second)
                champs[cle] = texteOuNull(*valeurs.first);
        }
        return champs;
    }

    // The full form, used for creation: each column is named, with null where it is empty.
    // ordered_json keeps the keys in the order written here.
    Json payload(const QString &uuid) const
    {
        return {{"uuid", uuid.toStdString()},
                {"nom", nom.toStdString()},
                {"prenom", texteOuNull(prenom)},
                {"sexe", texteOuNull(sexe)},
                {"date_naissance", texteOuNull(dateNaissance)},
                {"telephone", texteOuNull(telephone)},
                {"email", texteOuNull(email)},
                {"adresse", texteOuNull(adresse)},
                {"fonction", texteOuNull(fonction)},
                {"departement", texteOuNull(departement)},
                {"date_embauche", texteOuNull(dateEmbauche)}};
    }

    // Every column the form edits; the number, the leaving date and the
    // status are left as they are.
    EmployesLocauxCompanion colonnes() const
    {
        // Carries no uuid: creerEmploye adds it, and modifierEmploye finds the row by condition.
        // Designated initializers must follow the order in which the companion declares its
        // fields.
        return {.nom = nom,
                .prenom = prenom,
                .sexe = sexe,
                .dateNaissance = dateNaissance,
                .telephone = telephone,
                .email = email,
                .adresse = adresse,
                .fonction = fonction,
                .departement = departement,
                .dateEmbauche = dateEmbauche};
    }
};

// Throws at the first fault found, and must run before ChampsEmploye is built.
void controler(const EmployeSaisie &saisie)
{
    if (saisie.nom.trimmed().isEmpty())
        throw invalide(QStringLiteral("Le nom est obligatoire."));
    if (saisie.sexe && *saisie.sexe != QLatin1String("M") && *saisie.sexe != QLatin1String("F"))
        throw invalide(QStringLiteral("Sexe invalide."));
    // Cleaned the same way as the stored value, so the text checked is the text kept; an address
    // that cleans to nothing is accepted.
    const std::optional<QString> email = texteNettoye(saisie.email);
    if (email && !adresseEmailValide(*email))
        throw invalide(QStringLiteral("Adresse e-mail invalide."));
}

// Zero is allowed for all three amounts, and a missing base salary is treated as zero.
void controlerMontants(std::optional<qint64> salaireBase, qint64 sursalaire, qint64 primeTransport)
{
    if (salaireBase.value_or(0) < 0)
        throw invalide(QStringLiteral("Le salaire ne peut pas être négatif."));
    if (sursalaire < 0)
        throw invalide(QStringLiteral("Le sursalaire ne peut pas être négatif."));
    if (primeTransport < 0)
        throw invalide(QStringLiteral("La prime de transport ne peut pas être négative."));
}

} // namespace

// Creates the employee and, when there is something to pay with, the pay row, in a single
// operation.
QString RhService::creerEmploye(const EmployeSaisie &saisie, std::optional<qint64> salaireBase, qint64 sursalaire,
                                qint64 primeTransport, const std::optional<QString> &mobileMoney)
{
    _exiger({droits::rh_employes_manage});
    controler(saisie);
    controlerMontants(salaireBase, sursalaire, primeTransport);
    // Looked up before anything is written, along with the other checks.
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());

    const QString uuid = _uuid();
    const ChampsEmploye champs(saisie);
    const std::optional<QString> mobile = texteNettoye(mobileMoney);
    std::optional<QString> remunerationUuid;
    // Tests whether a base salary was given, not its value: a base of 0 still makes a pay row.
    // With neither a base nor a mobile money account, there is none. This uuid then decides the
    // pay keys, the second snapshot and the second insert, which must go together.
    if (salaireBase || mobile)
        remunerationUuid = _uuid();

    Json payload = champs.payload(uuid);
    const auto &employes = _db.employesLocaux();
    const auto &remunerations = _db.remunerationsLocales();
    // Neither row exists yet, so their snapshots are empty.
    std::vector<Json> instantanes{_snap(employes, uuid, std::nullopt)};
    if (remunerationUuid) {
        payload["remuneration_uuid"] = remunerationUuid->toStdString();
        // A pay row made for a mobile money account alone gets a base of 0, in the payload as in
        // the local row.
        payload["salaire_base"] = monnaie.versServeur(salaireBase.value_or(0));
        payload["sursalaire"] = monnaie.versServeur(sursalaire);
        payload["prime_transport"] = monnaie.versServeur(primeTransport);
        payload["banque"] = nullptr;
        payload["numero_compte"] = nullptr;
        payload["mobile_money"] = texteOuNull(mobile);
        instantanes.push_back(_snap(remunerations, *remunerationUuid, std::nullopt));
    }

    // The lambda captures by reference, so it must run before this method returns.
    _operer(types_operation::employe_creer, payload, std::move(instantanes), [&] {
        EmployesLocauxCompanion ligne = champs.colonnes();
        ligne.uuid = uuid;
        // The employee goes in first, because the pay row refers to its uuid.
        _db.inserer(employes, ligne);
        if (remunerationUuid) {
            _db.inserer(remunerations, RemunerationsLocalesCompanion::insert(
                                           *remunerationUuid, uuid,
                                           {.salaireBaseMineur = salaireBase.value_or(0),
                                            .sursalaireMineur = sursalaire,
                                            .primeTransportMineur = primeTransport,
                                            .banque = std::nullopt,
                                            .numeroCompte = std::nullopt,
                                            .mobileMoney = mobile}));
        }
    });
    return uuid;
}

// Sends only the fields that changed, compared with the row as read just before.
void RhService::modifierEmploye(const QString &uuid, const EmployeSaisie &saisie)
{
    _exiger({droits::rh_employes_manage});
    controler(saisie);
    const EmployeLocal avant = _employeExistant(uuid);
    const ChampsEmploye champs(saisie);
    Json differents = champs.differents(avant);
    // Saving an untouched form makes no operation at all.
    if (differents.empty())
        return;

    const Json payload = {{"uuid", uuid.toStdString()}, {"champs", std::move(differents)}};
    const auto &employes = _db.employesLocaux();
    // The local update writes all the form's columns, not just the changed ones; the others
    // receive the value they already have.
    _operer(types_operation::employe_modifier, payload, {_snap(employes, uuid, std::optional(avant))},
            [&] { _db.mettreAJour(employes, champs.colonnes(), employes.uuid().egal(uuid)); });
}

// Deletes only an employee to whom no leave, attendance, payslip or pay adjustment refers.
void RhService::supprimerEmploye(const QString &uuid)
{
    _exiger({droits::rh_employes_supprimer});
    const EmployeLocal avant = _employeExistant(uuid);
    // Works on any table with an employeUuid column. One row is enough to answer, hence the limit.
    const auto aDesLignes = [&](const auto &table) {
        return _db.premier(table, Selection{.condition = table.employeUuid().egal(uuid), .limite = 1}).has_value();
    };
    if (aDesLignes(_db.congesLocaux()) || aDesLignes(_db.presencesLocales()))
        throw GestionException(
            QStringLiteral("employe_lie"),
            QStringLiteral("Cet employé a des congés ou des présences : marquez-le « parti » plutôt que de le supprimer."));
    // The server keeps its payslips and adjustments: the employee they name stays.
    if (aDesLignes(_db.bulletinsLocaux()) || aDesLignes(_db.ajustementsPaieLocaux()))
        throw GestionException(QStringLiteral("employe_lie"),
                               QStringLiteral("Cet employé a des bulletins ou des ajustements de paie : "
                                              "marquez-le « parti » plutôt que de le supprimer."));

    // The pay row is no obstacle: it goes with the employee, and has its own snapshot because it
    // is changed too.
    const std::optional<RemunerationLocale> pourLui = remuneration(uuid);
    const auto &employes = _db.employesLocaux();
    const auto &remunerations = _db.remunerationsLocales();
    std::vector<Json> instantanes{_snap(employes, uuid, std::optional(avant))};
    if (pourLui)
        instantanes.push_back(_snap(remunerations, pourLui->uuid(), pourLui));

    _operer(types_operation::employe_supprimer, {{"uuid", uuid.toStdString()}}, std::move(instantanes), [&] {
        // Removed before the employee it refers to, the reverse of the order used at creation.
        if (pourLui)
            _db.supprimer(remunerations, remunerations.uuid().egal(pourLui->uuid()));
        _db.supprimer(employes, employes.uuid().egal(uuid));
    });
}

void RhService::changerStatut(const QString &uuid, const QString &statut)
{
    _exiger({droits::rh_employes_manage});
    // The enum serves to check the text and to recognise a departure; the text itself is what gets
    // stored and sent.
    const std::optional<EmployeLocalStatut> typee = lireEmployeLocalStatut(statut);
    if (!typee)
        throw invalide(QStringLiteral("Statut invalide."));
    const EmployeLocal avant = _employeExistant(uuid);
    // Set to today for "parti" and left empty for any other status. An employee who left and is
    // made active again therefore loses the leaving date, and marking someone "parti" a second
    // time moves the date to today.
    std::optional<QString> depart;
    if (*typee == EmployeLocalStatut::parti)
        depart = _horloge().date().toString(QStringLiteral("yyyy-MM-dd"));

    // The null tells the server to clear its leaving date too.
    const Json payload = {{"uuid", uuid.toStdString()}, {"statut", statut.toStdString()}, {"date_depart", texteOuNull(depart)}};
    const auto &employes = _db.employesLocaux();
    _operer(types_operation::employe_statut, payload, {_snap(employes, uuid, std::optional(avant))}, [&] {
        // The leaving date is named even when empty, so that the old one is cleared together with
        // the status change.
        _db.mettreAJour(employes, EmployesLocauxCompanion{.dateDepart = depart, .statut = statut},
                        employes.uuid().egal(uuid));
    });
}

// Sets the whole pay at once: the three amounts and the mobile money account replace what was
// there.
void RhService::definirRemuneration(const QString &employeUuid, qint64 salaireBase, qint64 sursalaire,
                                    qint64 primeTransport, const std::optional<QString> &mobileMoney)
{
    _exiger({droits::rh_employes_manage, droits::rh_paie_manage});
    controlerMontants(salaireBase, sursalaire, primeTransport);
    // Called for its check alone; the row it returns is not used.
    _employeExistant(employeUuid);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const std::optional<RemunerationLocale> avant = remuneration(employeUuid);
    // Reusing the uuid of the existing pay row makes the write below an update of that row; a
    // fresh one makes it an insert.
    const QString uuid = avant ? avant->uuid() : _uuid();
    const std::optional<QString> mobile = texteNettoye(mobileMoney);

    // No bank keys: the server keeps the bank details it holds.
    const Json payload = {{"employe_uuid", employeUuid.toStdString()},
                          {"uuid", uuid.toStdString()},
                          {"salaire_base", monnaie.versServeur(salaireBase)},
                          {"sursalaire", monnaie.versServeur(sursalaire)},
                          {"prime_transport", monnaie.versServeur(primeTransport)},
                          {"mobile_money", texteOuNull(mobile)}};
    const auto &remunerations = _db.remunerationsLocales();
    // The snapshot holds the earlier pay row, or is empty when the employee had none.
    _operer(types_operation::employe_remuneration, payload, {_snap(remunerations, uuid, avant)}, [&] {
        // The bank columns are not named here, unlike at creation, where they are set to null.
        _db.insererOuMettreAJour(remunerations, RemunerationsLocalesCompanion::insert(
                                                    uuid, employeUuid,
                                                    {.salaireBaseMineur = salaireBase,
                                                     .sursalaireMineur = sursalaire,
                                                     .primeTransportMineur = primeTransport,
                                                     .mobileMoney = mobile}));
    });
}
