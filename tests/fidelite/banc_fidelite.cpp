/*
 * Shared ground for the loyalty tests: it fills a database with a company, currencies and rights,
 * and offers helpers that write rows straight into the tables. Because those helpers bypass the
 * service, a test can seed any state and then look at the queue for what the service itself added.
 * Uuids come from a source the tests control, which makes payloads and collisions predictable.
 */
#include "tests/fidelite/banc_fidelite.h"

#include "gestion/droits.h"
#include "tests/support/devises_essai.h"
#include "tests/support/matchers.h"

// Starts with both currencies present, the company based in XOF and the four loyalty rights
// granted. A test of a missing right takes one away with retirer, and one about another base
// currency calls baseEn.
BancFidelite::BancFidelite()
{
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
    accorder({droits::fidelite_parametres, droits::fidelite_paliers_create,
              droits::fidelite_paliers_edit, droits::fidelite_paliers_delete});
}

// Adds to the rights already there; it does not replace them.
void BancFidelite::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancFidelite::retirer(const QString &code)
{
    base.supprimer(base.droitsLocaux(), base.droitsLocaux().permission().egal(code));
}

// Changes the base currency of SOC-1 alone. Rows already seeded keep their amounts, with no
// conversion.
void BancFidelite::baseEn(const QString &code)
{
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = code},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

void BancFidelite::produit(const QString &uuid, const QString &statut)
{
    base.inserer(base.produitsLocaux(),
                 ProduitsLocauxCompanion::insert(uuid, QStringLiteral("Produit ") + uuid, {.statut = statut}));
}

// Points are set directly as the client's balance, without a matching movement; a test that needs
// history adds it with mouvement.
void BancFidelite::client(const QString &uuid, const std::optional<QString> &code, const QString &statut,
                          qint64 points)
{
    base.inserer(base.clientsLocaux(),
                 ClientsLocauxCompanion::insert(uuid, QStringLiteral("Client ") + uuid,
                                                {.statut = statut, .codeClient = code, .pointsFidelite = points}));
}

// Status, type and value are stored as given, without the service's validation, so a test can also
// seed a tier the service would refuse.
void BancFidelite::palier(const QString &uuid, qint64 seuil, const QString &statut, const QString &type,
                          std::optional<qint64> valeur)
{
    base.inserer(base.paliersFideliteLocaux(),
                 PaliersFideliteLocauxCompanion::insert(uuid, QStringLiteral("Palier ") + uuid, seuil, type,
                                                        {.valeur = valeur, .statut = statut}));
}

void BancFidelite::recompense(const QString &uuid, const QString &clientUuid, const QString &palierUuid,
                              std::optional<QString> obtenueLe)
{
    base.inserer(base.clientRecompensesLocales(),
                 ClientRecompensesLocalesCompanion::insert(uuid, clientUuid, palierUuid,
                                                           {.dateObtention = std::move(obtenueLe)}));
}

// Each row stands alone: for 5 points the figures written are 5, 0 and 5, whatever movements came
// before, and the client's own balance is not updated. The kind is "gain" even for a negative
// number.
void BancFidelite::mouvement(const QString &uuid, const QString &clientUuid, qint64 points,
                             std::optional<QString> creeLe)
{
    base.inserer(base.mouvementsPointsLocaux(),
                 MouvementsPointsLocauxCompanion::insert(uuid, clientUuid, points, 0, points, QStringLiteral("gain"),
                                                         {.creeLe = std::move(creeLe)}));
}

// Writes the settings row under a chosen uuid, without the service and so without queuing an
// operation.
void BancFidelite::parametresPulles(const QString &uuid, bool actif, const QString &mode, qint64 points,
                                    qint64 montant)
{
    base.inserer(base.parametresFideliteLocaux(),
                 ParametresFideliteLocauxCompanion::insert(uuid, {.actif = actif,
                                                                  .modeGain = mode,
                                                                  .pointsFixeParVente = points,
                                                                  .montantParPointMineur = montant}));
}

// Throws when the queue does not hold exactly one operation, since it has to return a payload:
// this ends the test with the count in the message instead of reading from an empty list.
std::string BancFidelite::seulPayload()
{
    const auto ops = operations();
    if (ops.size() != 1)
        throw std::runtime_error("operations en file : " + std::to_string(ops.size()));
    return ops.front().payload().toStdString();
}

// Builds the expected snapshot text for one row, in the form
// {"multi":[{"table":…,"uuid":…,"ligne":…}]}, to be compared with what an operation queued.
std::string BancFidelite::instantane(const char *table, const QString &uuid, Json ligne)
{
    const Json entree = {{"table", table}, {"uuid", uuid.toStdString()}, {"ligne", std::move(ligne)}};
    Json multi = Json::object();
    // Json::array is spelled out so that one entry still gives a list of one; bare braces around a
    // single value can be taken as a copy of it.
    multi["multi"] = Json::array({entree});
    return multi.dump();
}

// A refusal must leave no trace, so tiers, settings and the queue length are recorded before the
// action runs inside the matcher. These are EXPECT checks: a wrong code or message does not hide a
// change left behind.
void BancFidelite::verifierRefus(const std::function<void()> &action, const char *code, const char *message)
{
    const auto paliersAvant = paliers();
    const auto reglagesAvant = reglages();
    const auto operationsAvant = operations().size();
    EXPECT_THAT(action, LeveRefus(code, message));
    EXPECT_EQ(paliers(), paliersAvant);
    EXPECT_EQ(reglages(), reglagesAvant);
    EXPECT_EQ(operations().size(), operationsAvant);
}

QString BancFidelite::_prochainUuid()
{
    // Counts planned uuids as well: after two planned ones, the next generated name is u-3. Tests
    // can therefore read uuids as the number drawn so far.
    ++uuids;
    if (uuidsPrevus.empty())
        return QStringLiteral("u-%1").arg(uuids);
    // Copied before pop_front, which destroys the element.
    QString uuid = uuidsPrevus.front();
    uuidsPrevus.pop_front();
    return uuid;
}
