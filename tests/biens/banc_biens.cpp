/*
 * Seeds a temporary database and gives the property tests their shared helpers: writing rows
 * straight into the tables, reading back the outbox, and checking that a refusal leaves no trace.
 * Rows written by the helpers bypass BiensService, so they queue no operation. The service draws
 * its uuids from _prochainUuid, which is also the point where a concurrent second action can cut
 * in.
 */
#include "tests/biens/banc_biens.h"

#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "tests/support/contenu_tables.h"
#include "tests/support/devises_essai.h"

BancBiens::BancBiens()
{
    // Both currencies are there from the start, so baseEn only has to change the company's code.
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Agence Awa"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
    accorder({droits::immobilier_biens_manage, droits::immobilier_biens_supprimer, droits::immobilier_paiements_manage,
              droits::immobilier_ventes_annuler, droits::immobilier_locations_manage,
              droits::immobilier_locations_resilier, droits::immobilier_reservations_manage,
              droits::immobilier_reservations_valider, droits::immobilier_reservations_annuler,
              droits::immobilier_chauffeurs_manage, droits::immobilier_chauffeurs_supprimer});
    client(QStringLiteral("cli-1"));
}

void BancBiens::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancBiens::retirerTousLesDroits()
{
    base.supprimerTout(base.droitsLocaux());
}

void BancBiens::baseEn(const QString &code)
{
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = code},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

void BancBiens::client(const QString &uuid)
{
    base.inserer(base.clientsLocaux(), ClientsLocauxCompanion::insert(uuid, QStringLiteral("Client ") + uuid));
}

void BancBiens::bienPulle(const QString &uuid, const QString &statut, const std::optional<QString> &proprietaire)
{
    base.inserer(base.biensLocaux(),
                 BiensLocauxCompanion{.uuid = uuid,
                                      .nom = QStringLiteral("Bien ") + uuid,
                                      .statut = statut,
                                      .proprietaireUuid = proprietaire});
}

void BancBiens::chauffeurPulle(const QString &uuid, bool actif)
{
    base.inserer(base.chauffeursLocaux(),
                 ChauffeursLocauxCompanion::insert(uuid, QStringLiteral("Chauffeur ") + uuid, {.actif = actif}));
}

const OutboxOp &BancBiens::derniere()
{
    // Kept in a member because the returned reference points into it; the next call to derniere()
    // replaces the rows and ends that reference.
    _operations = operations();
    if (_operations.empty())
        throw std::runtime_error("aucune operation en file");
    return _operations.back();
}

BancBiens::Json BancBiens::derniereAnnulation()
{
    return Json::parse(derniere().annulation().value_or(QString()).toStdString());
}

std::string BancBiens::contenu()
{
    // Of the outbox only the number of rows goes in, enough to show an operation queued or
    // removed.
    return contenuTables(base, base.biensLocaux(), base.ventesBiensLocales(), base.locationsBiensLocales(),
                         base.echeancesLoyerLocales(), base.proprietairesLocaux(), base.reversementsLocaux(),
                         base.reservationsBiensLocales(), base.chauffeursLocaux(), base.interventionsBiensLocales())
           + "outbox: " + std::to_string(operations().size());
}

void BancBiens::verifierRefus(const std::function<void()> &action, const char *code)
{
    const std::string avant = contenu();
    try {
        action();
        // A non-fatal failure, so the comparison of the contents below still runs.
        ADD_FAILURE() << "accepte";
    } catch (const GestionException &refus) {
        EXPECT_EQ(refus.code(), QString::fromUtf8(code));
    }
    EXPECT_EQ(contenu(), avant);
}

QString BancBiens::_prochainUuid()
{
    // Comes before a uuid is handed out, so the second action runs while the first is still
    // waiting for its own.
    _concurrence.avantUuid();
    // Queued uuids move the counter too: after one queued uuid, the next generated one is "u-2".
    ++uuids;
    if (uuidsPrevus.empty())
        return QStringLiteral("u-%1").arg(uuids);
    QString uuid = uuidsPrevus.front();
    uuidsPrevus.pop_front();
    return uuid;
}
