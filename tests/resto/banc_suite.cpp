#include "tests/resto/banc_suite.h"

#include "tests/support/contenu_tables.h"
#include "tests/support/devises_essai.h"

#include "tests/support/matchers.h"

BancSuite::BancSuite()
{
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(), SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Chez Awa"),
                                                                          {.deviseBase = QStringLiteral("XOF")}));
    base.inserer(base.clientsLocaux(), ClientsLocauxCompanion::insert(QStringLiteral("cli-1"), QStringLiteral("Moussa")));
    base.inserer(base.tablesRestoLocales(),
                 TablesRestoLocalesCompanion::insert(QStringLiteral("t-1"), QStringLiteral("1"), {.capacite = 4}));
    base.inserer(base.tablesRestoLocales(),
                 TablesRestoLocalesCompanion::insert(QStringLiteral("t-0"), QStringLiteral("2"), {.capacite = 0}));
    base.inserer(base.moyensPaiementLocaux(), MoyensPaiementLocauxCompanion::insert(QStringLiteral("especes"), QStringLiteral("Espèces")));
    base.inserer(base.moyensPaiementLocaux(),
                 MoyensPaiementLocauxCompanion::insert(QStringLiteral("cheque"), QStringLiteral("Chèque"), {.actif = false}));
}

void BancSuite::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancSuite::baseEn(const QString &code)
{
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = code},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

void BancSuite::motif(const QString &uuid, const QString &libelle, std::optional<qint64> ordre, bool actif)
{
    base.inserer(base.motifsAnnulationLocaux(),
                 MotifsAnnulationLocauxCompanion::insert(uuid, uuid, libelle, {.actif = actif, .ordre = ordre}));
}

void BancSuite::reservationPullee(const QString &uuid, const QString &date, const QString &heure,
                                  ReservationsLocalesCompanion autres)
{
    if (!autres.tableUuid.estPresent())
        autres.tableUuid = QStringLiteral("t-1");
    if (!autres.nomClient.estPresent())
        autres.nomClient = QStringLiteral("Fatou");
    base.inserer(base.reservationsLocales(), ReservationsLocalesCompanion::insert(uuid, date, heure, std::move(autres)));
}

ReservationSaisie BancSuite::saisie()
{
    return {.nomClient = QStringLiteral("Awa"),
            .tableUuid = QStringLiteral("t-1"),
            .date = QStringLiteral("2026-03-30"),
            .heure = QStringLiteral("19:00"),
            .dureeMinutes = 90,
            .nombrePersonnes = 4,
            .montantEstimeMineur = 20000};
}

BancSuite::Json BancSuite::payload()
{
    const auto ops = operations();
    return ops.empty() ? Json() : Json::parse(ops.back().payload().toStdString());
}

BancSuite::Json BancSuite::annulation()
{
    const auto ops = operations();
    return ops.empty() ? Json() : Json::parse(ops.back().annulation().value_or(QString()).toStdString());
}

std::string BancSuite::contenu()
{
    return contenuTables(base, base.reservationsLocales(), base.reservationPaiementsLocaux(), base.outboxOps());
}

std::pair<QString, QString> BancSuite::refusSansEcriture(const std::function<void()> &action)
{
    const std::string avant = contenu();
    auto refus = refusDe(action);
    EXPECT_EQ(contenu(), avant);
    return refus;
}
