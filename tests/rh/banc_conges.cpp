/*
 * Seeds employees, leaves and attendance rows straight into the local tables, without going
 * through the service under test, then reads rows and queued operations back for the tests to
 * compare. The readers sort their results so that two readings can be compared as whole lists,
 * which is what the check on refusals relies on.
 */
#include "tests/rh/banc_conges.h"

#include "gestion/droits.h"

BancConges::BancConges()
{
    accorder({droits::rh_conges_manage, droits::rh_presences_manage});
}

void BancConges::accorder(const QStringList &codes)
{
    // Inserts or updates, so a test may grant a code that the constructor has already granted.
    for (const QString &code : codes)
        base.insererOuMettreAJour(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancConges::retirerDroits()
{
    base.supprimerTout(base.droitsLocaux());
}

void BancConges::employe(const QString &uuid, const QString &statut, std::optional<QString> embauche)
{
    // The name is derived from the uuid: "e-1" is stored as "Nom e-1".
    base.inserer(base.employesLocaux(),
                 EmployesLocauxCompanion::insert(uuid, QStringLiteral("Nom ") + uuid,
                                                 {.dateEmbauche = std::move(embauche), .statut = statut}));
}

void BancConges::conge(const QString &uuid, const QString &employeUuid, const QString &debut, const QString &fin,
                       const QString &statut, qint64 jours, const QString &type)
{
    base.inserer(base.congesLocaux(), CongesLocauxCompanion::insert(
                                          uuid, employeUuid, debut, fin,
                                          {.typeConge = type, .nombreJours = jours, .statut = statut}));
}

void BancConges::presence(const QString &uuid, const QString &employeUuid, const QString &jour, const QString &statut,
                          std::optional<QString> arrivee, std::optional<QString> depart, std::optional<QString> note)
{
    base.inserer(base.presencesLocales(),
                 PresencesLocalesCompanion::insert(uuid, employeUuid, jour,
                                                   {.statut = statut,
                                                    .heureArrivee = std::move(arrivee),
                                                    .heureDepart = std::move(depart),
                                                    .note = std::move(note)}));
}

std::vector<CongeLocal> BancConges::conges()
{
    return base.selectionner(base.congesLocaux(), {.ordre = {base.congesLocaux().uuid().croissant()}});
}

std::vector<PresenceLocale> BancConges::presences()
{
    return base.selectionner(base.presencesLocales(), {.ordre = {base.presencesLocales().uuid().croissant()}});
}

std::vector<OutboxOp> BancConges::operations()
{
    // Sorted by id, so that the last element is the operation with the highest one.
    return base.selectionner(base.outboxOps(), {.ordre = {base.outboxOps().id().croissant()}});
}

BancConges::Json BancConges::payload(const OutboxOp &operation)
{
    return Json::parse(operation.payload().toStdString());
}

BancConges::Json BancConges::instantane(const OutboxOp &operation)
{
    // An operation without a snapshot gives an empty text, which the parser rejects by throwing,
    // so the test fails here.
    const Json lu = Json::parse(operation.annulation().value_or(QString()).toStdString());
    // A wrong count is reported without stopping, and an empty list then makes the access below
    // throw.
    EXPECT_EQ(lu.at("multi").size(), 1u);
    return lu.at("multi").at(0);
}

void BancConges::verifierRefus(const std::function<void()> &action, Refus code)
{
    // The state is read before the action runs, so rows already seeded and operations already
    // queued by the test do not disturb the comparison.
    const auto congesAvant = conges();
    const auto presencesAvant = presences();
    const auto operationsAvant = operations().size();
    EXPECT_THAT(action, LeveCode(code));
    EXPECT_EQ(conges(), congesAvant);
    EXPECT_EQ(presences(), presencesAvant);
    EXPECT_EQ(operations().size(), operationsAvant);
}
