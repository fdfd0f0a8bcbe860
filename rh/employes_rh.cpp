/*
 * Creates, edits and deletes employees, changes their status and sets their pay terms. What was
 * typed is checked, then turned once into its stored form, and that form feeds both the payload
 * for the server and the local row, so the two agree. Each write hands the context its payload,
 * the undo snapshots of the rows it touches and the function that changes them. Amounts stay in
 * minor units locally and are converted with the base currency for the payload. An employee and
 * his pay terms are separate rows with their own uuids, created or deleted together in one
 * operation when both exist.
 */
#include "rh/employes_rh.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "data/requete_surveillee.h"
#include "domain/monnaie_de_base.h"
#include "gestion/adresse_email.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "rh/lectures_rh.h"
#include "rh/refus_rh.h"

namespace {

using Json = nlohmann::ordered_json;

// An invalid QDate formats as an empty string, so it is treated as no date here; otherwise an
// empty text would be stored in place of null.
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
    // Not optional, unlike the other columns: controler has already refused a blank name by the
    // time this is built.
    QString nom;
    std::optional<QString> prenom;
    std::optional<QString> sexe;
    std::optional<QString> dateNaissance;
    std::optional<QString> telephone;
    std::optional<QString> email;
    std::optional<QString> adresse;
    std::optional<QString> fonction;
    std::optional<QString> departement;
    std::optional<QString> dateEmbauche;

    // Texts are cleaned here so that later comparisons and writes use the stored form. The sex is
    // copied as it is, since controler accepts nothing but "M", "F" or none.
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
        // Stays an empty object when nothing differs, which modifier takes as nothing to do.
        Json champs = Json::object();
        if (nom != ligne.nom())
            champs["nom"] = nom.toStdString();
        // Holds pointers to avoid copying the optionals. They point into this object and into the
        // row, both of which outlive the loop.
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
        // Comparing optionals covers text against none as well as text against text. A stored post
        // "Chauffeur" retyped with spaces around it is trimmed, found equal and left out; a stored
        // phone number whose field was emptied gives "telephone": null.
        for (const auto &[cle, valeurs] : autres) {
            if (*valeurs.first != *valeurs.second)
                champs[cle] = jsonTexte(*valeurs.first);
        }
        return champs;
    }

    // Names every key, with null where there is no value, whereas differents names just the
    // changed ones.
    Json payload(const QString &uuid) const
    {
        return {{"uuid", uuid.toStdString()},
                {"nom", nom.toStdString()},
                {"prenom", jsonTexte(prenom)},
                {"sexe", jsonTexte(sexe)},
                {"date_naissance", jsonTexte(dateNaissance)},
                {"telephone", jsonTexte(telephone)},
                {"email", jsonTexte(email)},
                {"adresse", jsonTexte(adresse)},
                {"fonction", jsonTexte(fonction)},
                {"departement", jsonTexte(departement)},
                {"date_embauche", jsonTexte(dateEmbauche)}};
    }

    // Every column the form edits; the number, the leaving date and the
    // status are left as they are.
    EmployesLocauxCompanion colonnes() const
    {
        // The uuid is not among these columns: creer adds it for a new row, and modifier selects
        // the row by it.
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

// The pay terms written with a new employee; the bank details are the
// server's to fill.
struct PaieInitiale
{
    // The uuid of the pay row itself, not of the employee.
    QString uuid;
    // This amount and the next two are in minor units, as the Mineur columns hold them; payload
    // converts them for the server.
    qint64 salaireBase = 0;
    qint64 sursalaire = 0;
    qint64 primeTransport = 0;
    // Already cleaned by creer, so a blank entry arrives as none.
    std::optional<QString> mobileMoney;

    // The members the creation's payload adds after the employee's.
    Json payload(const Monnaie &monnaie) const
    {
        // These members are merged into the employee's flat payload, where a repeated key would
        // overwrite the first. That is why the pay row's identifier is "remuneration_uuid": "uuid"
        // there already names the employee. A key added here must not clash with those of
        // ChampsEmploye::payload.
        return {{"remuneration_uuid", uuid.toStdString()},
                {"salaire_base", monnaie.versServeur(salaireBase)},
                {"sursalaire", monnaie.versServeur(sursalaire)},
                {"prime_transport", monnaie.versServeur(primeTransport)},
                {"banque", nullptr},
                {"numero_compte", nullptr},
                {"mobile_money", jsonTexte(mobileMoney)}};
    }

    RemunerationsLocalesCompanion ligne(const QString &employeUuid) const
    {
        // Links the pay row to the employee through employeUuid and keeps the amounts unconverted,
        // unlike the payload.
        return RemunerationsLocalesCompanion::insert(uuid, employeUuid,
                                                     {.salaireBaseMineur = salaireBase,
                                                      .sursalaireMineur = sursalaire,
                                                      .primeTransportMineur = primeTransport,
                                                      .banque = std::nullopt,
                                                      .numeroCompte = std::nullopt,
                                                      .mobileMoney = mobileMoney});
    }
};

// Run by creer and modifier before ChampsEmploye is built. The name and the email are tested in
// cleaned form: a name made of spaces is refused, while an email made of spaces counts as none and
// passes.
void controler(const EmployeSaisie &saisie)
{
    if (saisie.nom.trimmed().isEmpty())
        throw refusRh(RefusRh::nomRequis);
    if (saisie.sexe && *saisie.sexe != QLatin1String("M") && *saisie.sexe != QLatin1String("F"))
        throw refusRh(RefusRh::sexeInvalide);
    const std::optional<QString> email = texteNettoye(saisie.email);
    if (email && !adresseEmailValide(*email))
        throw refusRh(RefusRh::emailInvalide);
}

// Zero is accepted for each amount. A base salary that was not given counts as 0 and passes;
// definirRemuneration hands over a plain number, which converts to a filled optional.
void controlerMontants(std::optional<qint64> salaireBase, qint64 sursalaire, qint64 primeTransport)
{
    if (salaireBase.value_or(0) < 0)
        throw refusRh(RefusRh::salaireNegatif);
    if (sursalaire < 0)
        throw refusRh(RefusRh::sursalaireNegatif);
    if (primeTransport < 0)
        throw refusRh(RefusRh::primeTransportNegative);
}

} // namespace

EmployesRh::EmployesRh(const ContexteLocal &contexte, const LecturesRh &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

EmployesRh::Surveillance EmployesRh::observer(const QString &uuid,
                                              std::function<void(const std::optional<EmployeLocal> &)> ecouteur) const
{
    const auto &employes = _db.employesLocaux();
    // Turns the watched list into one employee, or nullopt when no row has this uuid.
    return _db.surveiller(employes, Selection{.condition = employes.uuid().egal(uuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<EmployeLocal> &lignes) {
                              ecouteur(lignes.empty() ? std::nullopt : std::optional<EmployeLocal>(lignes.front()));
                          });
}

EmployesRh::Surveillance EmployesRh::observerTous(std::function<void(const std::vector<EmployeLocal> &)> ecouteur) const
{
    const auto &employes = _db.employesLocaux();
    // The first name orders employees who share a last name.
    return _db.surveiller(employes, Selection{.ordre = {employes.nom().croissant(), employes.prenom().croissant()}},
                          std::move(ecouteur));
}

// The checks come first, so a refused entry draws no uuid and makes no operation. The uuids are
// drawn here and not by the server, so the payload, the snapshots and the rows can all name them.
QString EmployesRh::creer(const EmployeSaisie &saisie, std::optional<qint64> salaireBase, qint64 sursalaire,
                          qint64 primeTransport, const std::optional<QString> &mobileMoney)
{
    _contexte.exiger({droits::rh_employes_manage});
    controler(saisie);
    controlerMontants(salaireBase, sursalaire, primeTransport);
    // Needed to convert the pay amounts into the server's form if pay terms go with the employee.
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());

    const QString uuid = _contexte.nouvelUuid();
    const ChampsEmploye champs(saisie);
    const std::optional<QString> mobile = texteNettoye(mobileMoney);
    std::optional<PaieInitiale> paie;
    // The test is on whether a salary was given, not on its value: a salary of 0 creates a pay
    // row, and so does a mobile money text alone, with a base of 0. With neither, the employee
    // starts without a pay row and definirRemuneration can add one later.
    if (salaireBase || mobile)
        paie = PaieInitiale{_contexte.nouvelUuid(), salaireBase.value_or(0), sursalaire, primeTransport, mobile};
    Json payload = champs.payload(uuid);
    // Merges at the top level, so employee and pay terms travel as one flat object in one
    // operation.
    if (paie)
        payload.update(paie->payload(monnaie));

    const auto &employes = _db.employesLocaux();
    const auto &remunerations = _db.remunerationsLocales();
    _contexte.operer(
        types_operation::employe_creer, std::move(payload),
        [&] {
            // Neither row exists yet, so each uuid is recorded with no row. The pay row has an
            // entry just when one is going to be inserted.
            std::vector<Json> instantanes{InstantaneAnnulation::entree(employes, uuid, std::nullopt)};
            if (paie)
                instantanes.push_back(InstantaneAnnulation::entree(remunerations, paie->uuid, std::nullopt));
            return instantanes;
        },
        [&] {
            EmployesLocauxCompanion ligne = champs.colonnes();
            ligne.uuid = uuid;
            // The employee is inserted before the pay row that refers to him.
            _db.inserer(employes, ligne);
            if (paie)
                _db.inserer(remunerations, paie->ligne(uuid));
        });
    return uuid;
}

void EmployesRh::modifier(const QString &uuid, const EmployeSaisie &saisie)
{
    _contexte.exiger({droits::rh_employes_manage});
    controler(saisie);
    // Read before the write, since differents compares the typed values with what is stored.
    const EmployeLocal avant = _lectures.employeExistant(uuid);
    const ChampsEmploye champs(saisie);
    Json differents = champs.differents(avant);
    // Saving an unchanged form stops here, without an operation or a local write.
    if (differents.empty())
        return;

    const Json payload = {{"uuid", uuid.toStdString()}, {"champs", std::move(differents)}};
    const auto &employes = _db.employesLocaux();
    // The payload carries the changed fields, while the local update writes all the form's
    // columns. The result is the same, because the columns left out of the payload equal the
    // stored ones.
    _contexte.operer(
        types_operation::employe_modifier, payload, [&] { return std::vector{InstantaneAnnulation::actuelle(employes, uuid)}; },
        [&] { _db.mettreAJour(employes, champs.colonnes(), employes.uuid().egal(uuid)); });
}

void EmployesRh::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::rh_employes_supprimer});
    // The result is not used: the call is there to refuse an unknown uuid before anything else is
    // looked up.
    _lectures.employeExistant(uuid);
    // Generic over the table, which needs an employeUuid column. One row is enough to answer,
    // hence the limit of 1.
    const auto aDesLignes = [&](const auto &table) {
        return _db.premier(table, Selection{.condition = table.employeUuid().egal(uuid), .limite = 1}).has_value();
    };
    // There is no filter on status, so even a cancelled or refused leave keeps the employee from
    // being deleted, as does a single attendance row.
    if (aDesLignes(_db.congesLocaux()) || aDesLignes(_db.presencesLocales()))
        throw refusRh(RefusRh::employeAvecConges);
    // The server keeps its payslips and adjustments: the employee they name stays.
    if (aDesLignes(_db.bulletinsLocaux()) || aDesLignes(_db.ajustementsPaieLocaux()))
        throw refusRh(RefusRh::employeAvecPaie);

    // Read before the operation so that the snapshots and the deletion work from the same pay row.
    // An employee without one is deleted alone.
    const std::optional<RemunerationLocale> pourLui = _lectures.remuneration(uuid);
    const auto &employes = _db.employesLocaux();
    const auto &remunerations = _db.remunerationsLocales();
    _contexte.operer(
        types_operation::employe_supprimer, {{"uuid", uuid.toStdString()}},
        [&] {
            // Both rows are captured as they stand, so this list must be built before the
            // deletions below.
            std::vector<Json> instantanes{InstantaneAnnulation::actuelle(employes, uuid)};
            if (pourLui)
                instantanes.push_back(InstantaneAnnulation::actuelle(remunerations, pourLui->uuid()));
            return instantanes;
        },
        [&] {
            // The pay row goes first, because it refers to the employee.
            if (pourLui)
                _db.supprimer(remunerations, remunerations.uuid().egal(pourLui->uuid()));
            _db.supprimer(employes, employes.uuid().egal(uuid));
        });
}

void EmployesRh::changerStatut(const QString &uuid, const QString &statut)
{
    _contexte.exiger({droits::rh_employes_manage});
    // Reading the text as an enum serves to refuse unknown statuses and to recognise a departure;
    // the text itself is what gets sent and stored.
    const std::optional<EmployeLocalStatut> typee = lireEmployeLocalStatut(statut);
    if (!typee)
        throw refusRh(RefusRh::statutEmployeInvalide);
    _lectures.employeExistant(uuid);
    // Filled for a departure and left empty for any other status. An employee marked as gone gets
    // today's date, and setting him back to active clears it.
    std::optional<QString> depart;
    if (*typee == EmployeLocalStatut::parti)
        depart = _contexte.maintenant().date().toString(QStringLiteral("yyyy-MM-dd"));

    // The null tells the server to clear its leaving date too.
    const Json payload = {{"uuid", uuid.toStdString()}, {"statut", statut.toStdString()}, {"date_depart", jsonTexte(depart)}};
    const auto &employes = _db.employesLocaux();
    _contexte.operer(
        types_operation::employe_statut, payload, [&] { return std::vector{InstantaneAnnulation::actuelle(employes, uuid)}; },
        [&] {
            // The date and the status are written together, so a status other than gone does not
            // keep an old leaving date.
            _db.mettreAJour(employes, EmployesLocauxCompanion{.dateDepart = depart, .statut = statut},
                            employes.uuid().egal(uuid));
        });
}

// Creates the pay row or replaces its terms, depending on whether the employee has one already.
void EmployesRh::definirRemuneration(const QString &employeUuid, qint64 salaireBase, qint64 sursalaire,
                                     qint64 primeTransport, const std::optional<QString> &mobileMoney)
{
    _contexte.exiger({droits::rh_employes_manage, droits::rh_paie_manage});
    controlerMontants(salaireBase, sursalaire, primeTransport);
    _lectures.employeExistant(employeUuid);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const std::optional<RemunerationLocale> avant = _lectures.remuneration(employeUuid);
    // Reusing the stored uuid makes the write below land on the existing row; a new one would add
    // a second pay row for the same employee.
    const QString uuid = avant ? avant->uuid() : _contexte.nouvelUuid();
    // Cleaned once for both the payload and the row, so a blank entry is sent as null.
    const std::optional<QString> mobile = texteNettoye(mobileMoney);

    // No bank keys: the server keeps the bank details it holds.
    const Json payload = {{"employe_uuid", employeUuid.toStdString()},
                          {"uuid", uuid.toStdString()},
                          {"salaire_base", monnaie.versServeur(salaireBase)},
                          {"sursalaire", monnaie.versServeur(sursalaire)},
                          {"prime_transport", monnaie.versServeur(primeTransport)},
                          {"mobile_money", jsonTexte(mobile)}};
    const auto &remunerations = _db.remunerationsLocales();
    _contexte.operer(
        types_operation::employe_remuneration, payload,
        [&] { return std::vector{InstantaneAnnulation::actuelle(remunerations, uuid)}; },
        [&] {
            // Inserts when the uuid is new and updates when it was reused. Amounts stay in minor
            // units here, while the payload holds the converted ones. The bank columns are not
            // named, in step with the payload, whereas PaieInitiale::ligne names them as empty.
            _db.insererOuMettreAJour(remunerations, RemunerationsLocalesCompanion::insert(
                                                        uuid, employeUuid,
                                                        {.salaireBaseMineur = salaireBase,
                                                         .sursalaireMineur = sursalaire,
                                                         .primeTransportMineur = primeTransport,
                                                         .mobileMoney = mobile}));
        });
}
