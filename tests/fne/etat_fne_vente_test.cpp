/*
 * Checks how EtatFneVente::lire sums up the certification of one sale from two tables: the results
 * pulled from the server and the requests in the outbox. The first test covers which result rows
 * are kept, the next two when a request still counts as waiting, and the last how a later
 * synchronisation turns a wait into a missing result. Each case fills a new temporary database,
 * reads the state of "v-1" and compares it, so no case depends on another.
 */
#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "fne/etat_fne_vente.h"

#include <gtest/gtest.h>

namespace {

// One result row. The type tells a certification ("sale") from a credit note ("refund"), and the
// date may be absent, which the ordering has to cope with.
struct Ligne
{
    const char *uuid;
    const char *type;
    const char *statut;
    std::optional<QString> creeLe;
    // Last and with a default, so the entries about the sale under test can leave it out and the
    // ones about another sale stand out.
    const char *vente = "v-1";
};

// One outbox request. The payload is raw text so that a case can also hold something that is not
// JSON.
struct Attente
{
    const char *type;
    const char *etat;
    const char *payload;
};

// Inserts in the order given, which lets a case place the newest row first and prove that dates
// decide, not insertion. The operations get distinct uuids, "op-1", "op-2", but share one creation
// date.
void ecrire(AppDatabase &base, const std::vector<Ligne> &lignes, const std::vector<Attente> &attentes)
{
    for (const Ligne &ligne : lignes)
        base.inserer(base.fneCertificationsLocales(),
                     FneCertificationsLocalesCompanion{.uuid = QString::fromUtf8(ligne.uuid),
                                                       .venteUuid = QString::fromUtf8(ligne.vente),
                                                       .invoiceType = QString::fromUtf8(ligne.type),
                                                       .statut = QString::fromUtf8(ligne.statut),
                                                       .creeLe = ligne.creeLe});
    int numero = 0;
    for (const Attente &attente : attentes)
        base.inserer(base.outboxOps(),
                     OutboxOpsCompanion::insert(QStringLiteral("op-%1").arg(++numero), QString::fromUtf8(attente.type),
                                                QString::fromUtf8(attente.payload), QDateTime(QDate(2026, 3, 29), {}),
                                                {.etat = QString::fromUtf8(attente.etat)}));
}

// An absent row gives QString(), the same value as the {} entries of the table, so a single
// comparison checks both presence and identity.
QString uuid(const std::optional<FneCertificationLocale> &ligne)
{
    return ligne ? ligne->uuid() : QString();
}

TEST(EtatFneVente, LaDerniereLigneDeChaqueSorteCompteEtUnRefusDepasseTombe)
{
    struct Cas
    {
        const char *nom;
        std::vector<Ligne> lignes;
        QString certification;
        QString avoir;
        QString erreur;
    };
    // The most recent date wins: "c-2" of 11:00 is inserted before "c-1" of 10:00 and is still the
    // one kept. A refused certification survives only when it is later than the success: at 12:00
    // against 10:00 it stays, at 11:00 against 11:00 it falls. A refused credit note of 10:00
    // stays beside a certification of 11:00, since that success answers a different request.
    const Cas cas[] = {
        {"aucune ligne", {}, {}, {}, {}},
        {"deux certifications : la plus recente",
         {{"c-2", "sale", "succes", QStringLiteral("2026-03-29T11:00")},
          {"c-1", "sale", "succes", QStringLiteral("2026-03-29T10:00")}},
         QStringLiteral("c-2"), {}, {}},
        {"refus puis certification : le refus tombe",
         {{"e-1", "sale", "erreur", QStringLiteral("2026-03-29T10:00")},
          {"c-1", "sale", "succes", QStringLiteral("2026-03-29T11:00")}},
         QStringLiteral("c-1"), {}, {}},
        {"refus au meme moment que la certification : il tombe",
         {{"c-1", "sale", "succes", QStringLiteral("2026-03-29T11:00")},
          {"e-1", "sale", "erreur", QStringLiteral("2026-03-29T11:00")}},
         QStringLiteral("c-1"), {}, {}},
        {"refus apres la certification : il reste",
         {{"c-1", "sale", "succes", QStringLiteral("2026-03-29T10:00")},
          {"e-1", "sale", "erreur", QStringLiteral("2026-03-29T12:00")}},
         QStringLiteral("c-1"), {}, QStringLiteral("e-1")},
        {"un avoir refuse ne tombe jamais",
         {{"c-1", "sale", "succes", QStringLiteral("2026-03-29T11:00")},
          {"e-1", "refund", "erreur", QStringLiteral("2026-03-29T10:00")}},
         QStringLiteral("c-1"), {}, QStringLiteral("e-1")},
        {"une ligne sans date vient avant les datees",
         {{"c-2", "sale", "succes", QStringLiteral("2026-03-29T12:00")}, {"c-1", "sale", "succes", std::nullopt}},
         QStringLiteral("c-2"), {}, {}},
        {"certification et avoir",
         {{"c-1", "sale", "succes", QStringLiteral("2026-03-29T11:00")},
          {"a-1", "refund", "succes", QStringLiteral("2026-03-29T12:00")}},
         QStringLiteral("c-1"), QStringLiteral("a-1"), {}},
        {"refus seul", {{"e-1", "sale", "erreur", std::nullopt}}, {}, {}, QStringLiteral("e-1")},
        {"une autre vente ne compte pas",
         {{"c-9", "sale", "succes", std::nullopt, "v-9"}, {"e-9", "sale", "erreur", std::nullopt, "v-9"}}, {}, {}, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        AppTemporaire app;
        ecrire(app.base(), c.lignes, {});
        const EtatFneVente etat = EtatFneVente::lire(app.base(), QStringLiteral("v-1"));
        EXPECT_EQ(uuid(etat.certification), c.certification);
        EXPECT_EQ(uuid(etat.avoir), c.avoir);
        EXPECT_EQ(uuid(etat.erreur), c.erreur);
        // The outbox is empty in this test, so result rows alone must not create a wait.
        EXPECT_FALSE(etat.enAttente);
    }
}

TEST(EtatFneVente, UneDemandeDeCetteVenteNonEnvoyeeEstEnAttente)
{
    struct Cas
    {
        const char *nom;
        Attente attente;
        bool enAttente;
    };
    // Unsent states wait even though the sale already has its result "c-1"; the confirmed request
    // does not, because that row answers it. A credit note names a certification and not the sale,
    // so it has to be matched through "c-1". The cancellation carries the right sale but another
    // type and is ignored, and the unreadable payload is passed over without failing the read.
    const Cas cas[] = {
        {"certification en attente", {"fne.certifier", "en_attente", R"({"uuid":"d","vente_uuid":"v-1"})"}, true},
        {"certification a reessayer", {"fne.certifier", "a_reessayer", R"({"uuid":"d","vente_uuid":"v-1"})"}, true},
        {"certification envoyee", {"fne.certifier", "confirme", R"({"uuid":"d","vente_uuid":"v-1"})"}, false},
        {"certification refusee", {"fne.certifier", "rejete", R"({"uuid":"d","vente_uuid":"v-1"})"}, false},
        {"autre vente", {"fne.certifier", "en_attente", R"({"uuid":"d","vente_uuid":"v-2"})"}, false},
        {"avoir de sa certification", {"fne.avoir", "en_attente", R"({"uuid":"d","certification_uuid":"c-1"})"}, true},
        {"avoir d'une autre certification", {"fne.avoir", "en_attente", R"({"uuid":"d","certification_uuid":"c-2"})"},
         false},
        {"autre type", {"vente.annuler", "en_attente", R"({"uuid":"v-1","vente_uuid":"v-1"})"}, false},
        {"charge illisible", {"fne.certifier", "en_attente", "v-1"}, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        AppTemporaire app;
        // This certification is what ties the credit note's request to the sale; the last check of
        // the test drops it and the same request no longer counts.
        ecrire(app.base(), {{"c-1", "sale", "succes", std::nullopt}}, {c.attente});
        EXPECT_EQ(EtatFneVente::lire(app.base(), QStringLiteral("v-1")).enAttente, c.enAttente);
    }
    // Without a certification, a credit note's request names none of the sale's.
    AppTemporaire app;
    ecrire(app.base(), {}, {{"fne.avoir", "en_attente", R"({"uuid":"d","certification_uuid":"c-1"})"}});
    EXPECT_FALSE(EtatFneVente::lire(app.base(), QStringLiteral("v-1")).enAttente);
}

TEST(EtatFneVente, UneDemandeConfirmeeSansSonResultatResteEnAttente)
{
    struct Cas
    {
        const char *nom;
        std::vector<Ligne> lignes;
        std::vector<Attente> attentes;
        bool enAttente;
    };
    const Attente certificationConfirmee{"fne.certifier", "confirme", R"({"uuid":"d","vente_uuid":"v-1"})"};
    const Attente avoirConfirme{"fne.avoir", "confirme", R"({"uuid":"d","certification_uuid":"c-1"})"};
    // Confirmed requests are weighed against results by number, not by mere presence: two
    // confirmed certifications with one refusal leave one result to come, so the sale waits. The
    // count is also kept by type: one confirmed credit note beside one certification still waits,
    // as the "sale" row does not answer it. A rejected request brings no result and is not
    // counted.
    const Cas cas[] = {
        {"confirmee, rien de tire", {}, {certificationConfirmee}, true},
        {"confirmee, son refus tire", {{"e-1", "sale", "erreur", std::nullopt}}, {certificationConfirmee}, false},
        {"reessai confirme apres un refus tire",
         {{"e-1", "sale", "erreur", std::nullopt}},
         {certificationConfirmee, certificationConfirmee},
         true},
        {"refusee par le serveur", {}, {{"fne.certifier", "rejete", R"({"uuid":"d","vente_uuid":"v-1"})"}}, false},
        {"confirmee pour une autre vente", {}, {{"fne.certifier", "confirme", R"({"uuid":"d","vente_uuid":"v-2"})"}},
         false},
        {"avoir confirme sans son resultat", {{"c-1", "sale", "succes", std::nullopt}}, {avoirConfirme}, true},
        {"avoir confirme et tire",
         {{"c-1", "sale", "succes", std::nullopt}, {"a-1", "refund", "succes", std::nullopt}},
         {certificationConfirmee, avoirConfirme},
         false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        AppTemporaire app;
        // No last synchronisation is written here, so a wait can only end through a result row.
        ecrire(app.base(), c.lignes, c.attentes);
        EXPECT_EQ(EtatFneVente::lire(app.base(), QStringLiteral("v-1")).enAttente, c.enAttente);
    }
}

// The pull that follows the confirmation ends the wait: a result it did not
// bring is missing, not awaited for ever.
TEST(EtatFneVente, UnResultatQueLeRetourSuivantNApportePasEstManquant)
{
    const QDateTime confirmeeLe(QDate(2026, 3, 29), QTime(10, 0));
    struct Cas
    {
        const char *nom;
        std::optional<QDateTime> derniereSynchro;
        bool enAttente;
        bool manquant;
    };
    // With the confirmation at 10:00:00, a synchronisation at 09:59:00 is too early to have
    // brought the result, and one at 10:00:00.900 falls in the same second and proves nothing. The
    // one at 10:01:00 came later without the result, so the wait ends and the result is missing.
    const Cas cas[] = {
        {"aucune synchronisation connue", std::nullopt, true, false},
        {"la derniere avant la confirmation", confirmeeLe.addSecs(-60), true, false},
        // Times are kept to the second: the run that confirmed it may end in it.
        {"la derniere dans la meme seconde", confirmeeLe.addMSecs(900), true, false},
        {"une synchronisation complete apres", confirmeeLe.addSecs(60), false, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        AppTemporaire app;
        AppDatabase &base = app.base();
        base.inserer(base.outboxOps(),
                     OutboxOpsCompanion::insert(QStringLiteral("op-1"), QStringLiteral("fne.certifier"),
                                                QStringLiteral(R"({"uuid":"d","vente_uuid":"v-1"})"), confirmeeLe,
                                                {.etat = QStringLiteral("confirme"), .termineLe = confirmeeLe}));
        // Written with milliseconds, otherwise the 900 of the third case would be lost and it
        // would equal the confirmation time. Without a value the key is not written at all, which
        // is the state before a first synchronisation.
        if (c.derniereSynchro)
            base.ecrireEtat(QStringLiteral("dernier_sync_reussi"), c.derniereSynchro->toString(Qt::ISODateWithMs));
        const EtatFneVente etat = EtatFneVente::lire(base, QStringLiteral("v-1"));
        EXPECT_EQ(etat.enAttente, c.enAttente);
        EXPECT_EQ(etat.resultatManquant, c.manquant);
        // Its result, once pulled, ends both.
        base.inserer(base.fneCertificationsLocales(),
                     FneCertificationsLocalesCompanion{.uuid = QStringLiteral("c-1"),
                                                       .venteUuid = QStringLiteral("v-1"),
                                                       .invoiceType = QStringLiteral("sale"),
                                                       .statut = QStringLiteral("succes")});
        // Read again because the first state was taken before the row was inserted.
        const EtatFneVente apres = EtatFneVente::lire(base, QStringLiteral("v-1"));
        EXPECT_FALSE(apres.enAttente);
        EXPECT_FALSE(apres.resultatManquant);
    }
}

} // namespace
