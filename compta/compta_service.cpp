/*
 * Checks accounting requests on the workstation and hands the accepted ones to the inherited
 * _operer and _demander. Each changing method tests the right first, then its arguments, and
 * builds its payload only once nothing can be refused by those tests. Setting a role's account
 * also writes a local row, whereas a posting request or a manual entry leaves only its demand.
 * Reading the roles merges those local rows with the fixed role list.
 */
#include "compta/compta_service.h"

#include "compta/refus_compta.h"
#include "data/app_database.h"
#include "data/compta/compta_configuration.h"
#include "data/operations_en_attente.h"
#include "data/requete_surveillee.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"

#include <QHash>
#include <QRegularExpression>

namespace {

constexpr TypeOperation typeComptabiliser = types_operation::compta_comptabiliser;
const qint64 joursAuPlus = 400;

// The fixed list drives the result: a row whose key is no role is ignored, and a role without a
// row takes its default. The hash keeps the last value inserted for a key, so the order of the
// rows matters.
std::vector<RoleCompte> rolesDe(const std::vector<ComptaConfigLocale> &lignes)
{
    QHash<QString, QString> propres;
    for (const ComptaConfigLocale &ligne : lignes)
        propres.insert(ligne.cle(), ligne.valeur());
    std::vector<RoleCompte> roles;
    for (const RoleComptable &role : ComptaConfiguration::roles()) {
        const auto propre = propres.constFind(role.cle);
        const bool personnalise = propre != propres.constEnd();
        roles.push_back({role.cle, role.libelle, personnalise ? *propre : role.compteParDefaut, personnalise});
    }
    return roles;
}

std::string texteJour(const QDate &jour)
{
    return jour.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

} // namespace

ComptaService::ComptaService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

ComptaService::~ComptaService() = default;

ComptaService::Surveillance ComptaService::observerRoles(std::function<void(const std::vector<RoleCompte> &)> ecouteur)
{
    // In the rows' own order, so that of two rows of one key the later wins.
    return _db.surveiller(_db.comptaConfigsLocales(), Selection{.ordre = {{QStringLiteral("rowid")}}},
                          [ecouteur = std::move(ecouteur)](const std::vector<ComptaConfigLocale> &lignes) {
                              ecouteur(rolesDe(lignes));
                          });
}

std::vector<RoleCompte> ComptaService::roles()
{
    // Same order as in observerRoles, so that both give the same account when a key has two rows.
    return rolesDe(_db.selectionner(_db.comptaConfigsLocales(), Selection{.ordre = {{QStringLiteral("rowid")}}}));
}

bool ComptaService::compteValide(const QString &texte)
{
    // Anchored at both ends: "4111" passes, while "41", "411A" and "41 11" fail.
    static const QRegularExpression motif(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{3,12}")));
    return motif.match(texte.trimmed()).hasMatch();
}

void ComptaService::configurerCompte(const QString &cle, const QString &texte)
{
    _exiger({droits::comptabilite_config});
    const auto &roles = ComptaConfiguration::roles();
    if (std::none_of(roles.begin(), roles.end(), [&](const RoleComptable &role) { return role.cle == cle; }))
        throw refusCompta(RefusCompta::roleInconnu);
    if (!compteValide(texte))
        throw refusCompta(RefusCompta::compteInvalide);
    const QString valeur = texte.trimmed();
    const auto &table = _db.comptaConfigsLocales();
    ComptaConfiguration configuration(_db, table);
    const std::optional<ComptaConfigLocale> avant = configuration.ligne(cle);
    // An existing row lends its uuid, so the write replaces that row instead of adding a second
    // one for the key.
    const QString uuid = avant ? avant->uuid() : _uuid();
    const Json payload = {{"uuid", uuid.toStdString()}, {"cle", cle.toStdString()}, {"valeur", valeur.toStdString()}};
    // The row as it stood before is captured for the operation, and the lambda then writes the
    // same uuid, key and trimmed number as the payload carries.
    _operer(types_operation::compta_configurer, payload, {_snap(table, uuid, avant)}, [&] {
        _db.insererOuMettreAJour(table, ComptaConfigLocale({.uuid = uuid, .cle = cle, .valeur = valeur}));
    });
}

bool ComptaService::comptabilisationEnAttente()
{
    const auto &outbox = _db.outboxOps();
    // Both conditions are needed: the outbox also holds other types of operation, and a posting
    // request that is no longer pending must not count.
    return _db.premier(outbox, {.condition = outbox.type().egal(typeComptabiliser) && operationsEnAttente(outbox)})
        .has_value();
}

void ComptaService::demanderComptabilisation(const QDate &du, const QDate &au)
{
    _exiger({droits::comptabilite_config});
    if (au < du)
        throw refusCompta(RefusCompta::finAvantDebut);
    // daysTo counts the nights between the two days, so one single day gives 0 and the longest
    // period accepted covers 401 days with both ends included.
    if (du.daysTo(au) > joursAuPlus)
        throw refusCompta(RefusCompta::periodeTropLongue);
    _demander(typeComptabiliser, Json{{"du", texteJour(du)}, {"au", texteJour(au)}});
}

void ComptaService::ecritureManuelle(const QDate &date, const QString &libelle, const std::vector<LigneEcriture> &lignes)
{
    _exiger({droits::comptabilite_config});
    if (libelle.trimmed().isEmpty())
        throw refusCompta(RefusCompta::libelleRequis);
    if (lignes.size() < 2)
        throw refusCompta(RefusCompta::lignesInsuffisantes);
    qint64 debit = 0;
    qint64 credit = 0;
    for (const LigneEcriture &ligne : lignes) {
        if (!compteValide(ligne.compte))
            throw refusCompta(RefusCompta::compteLigneInvalide, {ligne.compte});
        if (ligne.montantMineur < 1)
            throw refusCompta(RefusCompta::montantNonPositif);
        // The reference picks the side the line adds to. Amounts are at least 1 here, so a side
        // stays at 0 only when no line belongs to it.
        qint64 &total = ligne.debit ? debit : credit;
        total = CalculMonnaie::somme(total, ligne.montantMineur, QStringLiteral("le total de l'écriture"));
    }
    // A debit of 1000 against credits of 600 and 400 passes; against 600 and 300 it is refused.
    // The comparison is exact because both totals are still in minor units.
    if (debit == 0 || credit == 0 || debit != credit)
        throw refusCompta(RefusCompta::ecritureDesequilibree);
    // Amounts leave minor units only here, after the balance is proved, and all lines go through
    // the same currency.
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    Json sortantes = Json::array();
    for (const LigneEcriture &ligne : lignes)
        sortantes.push_back({{"compte", ligne.compte.trimmed().toStdString()},
                             {"sens", ligne.debit ? "debit" : "credit"},
                             {"montant", monnaie.versServeur(ligne.montantMineur)}});
    _demander(types_operation::compta_ecriture,
              Json{{"date", texteJour(date)}, {"libelle", libelle.trimmed().toStdString()}, {"lignes", sortantes}});
}
