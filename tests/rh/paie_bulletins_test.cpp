/*
 * Tests the payslip side of PaieService: period names, line order, calculation requests, status
 * changes, rights and deletion. An accepted action changes the local rows, if it has some to
 * change, and queues an operation carrying a payload for the server and a snapshot for the undo; a
 * refused one is expected to give a code and write nothing. The tests on payslip changes therefore
 * read the row first, act, then compare the queue and the tables with that earlier copy.
 */
#include "tests/rh/banc_paie.h"

#include "data/requete_surveillee.h"
#include "gestion/droits.h"

namespace {

class Bulletins : public BancPaie
{
};

QStringList libelles(const std::vector<BulletinLigneLocale> &lignes)
{
    QStringList textes;
    for (const auto &ligne : lignes)
        textes << ligne.libelle();
    return textes;
}

} // namespace

TEST(PeriodesPaie, uneDateDonneSaPeriodeEtUnePeriodeSonMoisEnFrancais)
{
    // The year is padded to four digits: 987 gives "0987".
    EXPECT_EQ(PaieService::periodeDe(QDate(987, 3, 5)), "0987-03");
    EXPECT_EQ(PaieService::periodeDe(QDate(2025, 12, 31)), "2025-12");
    // A label needs exactly two parts and a month from 1 to 12; otherwise the text comes back
    // unchanged, as with "2025-13" or "2025-03-01". The month may lack its leading zero, and the
    // year part is not checked: "x-3" gives "mars x".
    const std::pair<const char *, const char *> cas[] = {
        {"2025-03", "mars 2025"}, {"2025-12", "décembre 2025"}, {"2025-1", "janvier 2025"},
        {"2025-02", "février 2025"}, {"2025-08", "août 2025"},  {"x-3", "mars x"},
        {"2025-13", "2025-13"},   {"2025-00", "2025-00"},        {"2025", "2025"},
        {"2025-03-01", "2025-03-01"}, {"2025-mars", "2025-mars"},
    };
    for (const auto &[periode, libelle] : cas) {
        SCOPED_TRACE(periode);
        EXPECT_EQ(PaieService::libellePeriode(QString::fromUtf8(periode)), QString::fromUtf8(libelle));
    }
}

TEST_F(Bulletins, lesLignesSuiventLOrdreDuBulletinLeSalaireDeBaseEnTete)
{
    bulletin("b-1", "brouillon");
    bulletin("b-2", "brouillon");
    struct Stockee
    {
        const char *uuid;
        const char *type;
        const char *libelle;
    };
    // Stored in this order; uuids chosen against the display order so that
    // only the stored order can break ties.
    const Stockee stockees[] = {
        {"z-1", "its", "ITS"},
        {"y-2", "salaire", "Sursalaire"},
        {"x-3", "prime", "Prime A"},
        {"w-4", "salaire", "Salaire de base"},
        {"v-5", "retenue", "Avance"},
        {"u-6", "indemnite", "Indemnité"},
        {"t-7", "salaire", "Heures sup"},
        {"s-8", "prime", "Prime B"},
        {"r-9", "cotisation", "CNPS"},
        {"q-10", "avantage", "Logement"},
        {"p-11", "salaire", "Salaire de base "},
    };
    for (const Stockee &s : stockees)
        ligne(s.uuid, "b-1", s.type, s.libelle);
    ligne("o-12", "b-2", "salaire", "Salaire de base");
    // Expected ranks: the line named exactly "Salaire de base", the other salaire lines, prime,
    // avantage, its, cotisation, retenue, and last indemnite. The name with a trailing space does
    // not earn the first rank, so p-11 stays behind t-7, which was stored before it.
    EXPECT_EQ(libelles(paie.lignes("b-1")),
              QStringList({"Salaire de base", "Sursalaire", "Heures sup", "Salaire de base ", "Prime A", "Prime B",
                           "Logement", "ITS", "CNPS", "Avance", "Indemnité"}));
    EXPECT_TRUE(paie.lignes("absent").empty());
}

TEST_F(Bulletins, uneDemandeDeCalculNeMetQueLOperationEnFileEtAttendTantQuElleNEstPasReglee)
{
    // The request demands a two-digit month, though libellePeriode accepts "2025-1". The refusal
    // must leave no pending request for January.
    verifierRienEcrit([&] { paie.demanderGeneration("2025-1"); }, "periode_invalide");
    EXPECT_FALSE(paie.generationEnAttente("2025-01"));
    paie.demanderGeneration("2025-01");
    const OutboxOp op = operations().at(0);
    EXPECT_EQ(op.type(), "paie.generer");
    EXPECT_EQ(op.payload().toStdString(), R"({"periode":"2025-01","employe_uuid":null})");
    // The empty list means there is nothing to put back, as the request writes no payslip row.
    EXPECT_EQ(annulation(op), R"({"multi":[]})");
    EXPECT_TRUE(base.selectionner(base.bulletinsLocaux()).empty());
    EXPECT_TRUE(paie.generationEnAttente("2025-01"));
    EXPECT_FALSE(paie.generationEnAttente("2025-02"));

    // A request is pending while its operation is newly queued or due for a retry; confirme and
    // rejete settle it. The loop ends on a_reessayer, so the state is set to confirme again below,
    // otherwise the last check would hold even without the second request.
    for (const char *etat : {"confirme", "rejete", "a_reessayer"}) {
        SCOPED_TRACE(etat);
        base.mettreAJour(base.outboxOps(), OutboxOpsCompanion{.etat = QString::fromUtf8(etat)},
                         base.outboxOps().opUuid().egal(op.opUuid()));
        // QByteArray compares the characters; == between two plain char pointers would compare
        // addresses.
        EXPECT_EQ(paie.generationEnAttente("2025-01"), QByteArray(etat) == "a_reessayer");
    }
    base.mettreAJour(base.outboxOps(), OutboxOpsCompanion{.etat = QStringLiteral("confirme")},
                     base.outboxOps().opUuid().egal(op.opUuid()));
    paie.demanderGeneration("2025-01");
    EXPECT_TRUE(paie.generationEnAttente("2025-01"));
}

TEST_F(Bulletins, seulesLesTransitionsPermisesChangentLeStatutAvecLInstantaneDAvant)
{
    struct Cas
    {
        const char *nom;
        const char *statut;
        std::function<void(PaieService &)> action;
        const char *code; // null when accepted
        const char *type = nullptr;
        const char *payload = nullptr;
        const char *statutApres = nullptr;
        std::optional<QString> datePaiement{};
    };
    const Cas cas[] = {
        {"valider un brouillon", "brouillon", [](PaieService &p) { p.validerBulletin("b-1"); }, nullptr,
         "paie.valider", R"({"uuid":"b-1"})", "valide", std::nullopt},
        {"payer un valide", "valide", [](PaieService &p) { p.payerBulletin("b-1"); }, nullptr, "paie.payer",
         R"({"uuid":"b-1","date_paiement":"2026-03-29"})", "paye", QStringLiteral("2026-03-29")},
        {"payer un brouillon", "brouillon", [](PaieService &p) { p.payerBulletin("b-1"); },
         "paiement_impossible"},
        {"valider un paye", "paye", [](PaieService &p) { p.validerBulletin("b-1"); },
         "validation_impossible"},
        {"valider un valide", "valide", [](PaieService &p) { p.validerBulletin("b-1"); },
         "validation_impossible"},
        {"supprimer un valide", "valide", [](PaieService &p) { p.supprimerBulletin("b-1"); },
         "suppression_impossible"},
        {"supprimer un paye", "paye", [](PaieService &p) { p.supprimerBulletin("b-1"); },
         "suppression_impossible"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Both tables start empty in each round, so b-1 can be inserted again with the wanted
        // status and operations().at(0) is this case's operation.
        base.supprimerTout(base.bulletinsLocaux());
        base.supprimerTout(base.outboxOps());
        bulletin("b-1", c.statut, {.brutMineur = 200000, .netMineur = 150000});
        const BulletinLocal avant = *paie.bulletin("b-1");
        // Refused cases leave type, payload and statutApres null, so they must not reach the
        // comparisons below.
        if (c.code) {
            verifierRienEcrit([&] { c.action(paie); }, c.code);
            continue;
        }
        c.action(paie);
        const OutboxOp op = operations().at(0);
        EXPECT_EQ(op.type(), c.type);
        EXPECT_EQ(op.payload().toStdString(), c.payload);
        EXPECT_EQ(annulation(op), instantane({{"bulletins_locaux", "b-1", avant.toJson()}}));
        const BulletinLocal apres = *paie.bulletin("b-1");
        EXPECT_EQ(apres.statut(), QString::fromUtf8(c.statutApres));
        // payerBulletin is given no date, so the service supplies the day; after a validation it
        // stays empty.
        EXPECT_EQ(apres.datePaiement(), c.datePaiement);
        // Only the status and the day move: the server's amounts stay.
        EXPECT_EQ(apres.brutMineur(), 200000);
        EXPECT_EQ(apres.netMineur(), 150000);
    }
    // Each lambda has its own type, so they are wrapped in std::function to form one list.
    for (const auto &action : {std::function<void()>([&] { paie.validerBulletin("absent"); }),
                               std::function<void()>([&] { paie.payerBulletin("absent"); }),
                               std::function<void()>([&] { paie.supprimerBulletin("absent"); })})
        verifierRienEcrit(action, "bulletin_introuvable");
}

TEST_F(Bulletins, chaqueOperationDemandeSesDroits)
{
    bulletin("b-1", "brouillon");
    bulletin("b-2", "valide");
    struct Cas
    {
        const char *nom;
        QStringList suffisants;
        std::function<void()> action;
        // Every code that would let it through.
        QStringList permis;
    };
    // Payment takes either right alone, so both must be withdrawn before a refusal can be
    // expected.
    const QStringList paiement = {droits::rh_paie_manage, droits::rh_paie_valider};
    const Cas cas[] = {
        {"calcul", {droits::rh_paie_manage}, [&] { paie.demanderGeneration("2025-03"); }, {droits::rh_paie_manage}},
        {"validation", {droits::rh_paie_valider}, [&] { paie.validerBulletin("b-1"); }, {droits::rh_paie_valider}},
        {"paiement par la paie", {droits::rh_paie_manage}, [&] { paie.payerBulletin("b-2"); }, paiement},
        {"paiement par la validation", {droits::rh_paie_valider}, [&] { paie.payerBulletin("b-2"); }, paiement},
        {"suppression", {droits::rh_paie_supprimer}, [&] { paie.supprimerBulletin("b-1"); },
         {droits::rh_paie_supprimer}},
    };
    const QStringList tous = {droits::rh_paie_manage, droits::rh_paie_valider, droits::rh_paie_parametrage,
                              droits::rh_paie_supprimer, droits::rh_bulletins_manage, droits::rh_employes_manage};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // First come all the listed rights except those that would allow the action, then the
        // sufficient one alone. For payment, tous holds six codes and autres keeps four.
        QStringList autres = tous;
        for (const QString &code : c.permis)
            autres.removeAll(code);
        seulement(autres);
        verifierRienEcrit(c.action, "droit_insuffisant");
        seulement(c.suffisants);
        const auto avant = operations().size();
        c.action();
        EXPECT_EQ(operations().size(), avant + 1);
        // Validation and payment move the statuses, and later cases need b-1 as a draft and b-2
        // validated. An update cannot bring back a deleted row, so the deletion case has to come
        // after those that use b-1.
        base.mettreAJour(base.bulletinsLocaux(), BulletinsLocauxCompanion{.statut = QStringLiteral("brouillon")},
                         base.bulletinsLocaux().uuid().egal(QStringLiteral("b-1")));
        base.mettreAJour(base.bulletinsLocaux(), BulletinsLocauxCompanion{.statut = QStringLiteral("valide")},
                         base.bulletinsLocaux().uuid().egal(QStringLiteral("b-2")));
    }
}

TEST_F(Bulletins, supprimerUnBrouillonEmporteSesLignesEtLesGardeToutesEnInstantaneLeBulletinDAbord)
{
    bulletin("b-1", "brouillon");
    bulletin("b-2", "brouillon");
    ligne("l-c", "b-1", "its", "ITS", 900, "retenue");
    ligne("l-a", "b-1", "salaire", "Salaire de base", 100000);
    ligne("l-b", "b-1", "prime", "Prime", 5000);
    ligne("l-x", "b-2", "salaire", "Salaire de base", 90000);
    // Read before the deletion: afterwards there is no row left to compare the snapshot with.
    const BulletinLocal avant = *paie.bulletin("b-1");
    const auto lignes = paie.lignes("b-1");
    // Declared before suivi, so it is destroyed after it; the callback holds it by reference.
    std::vector<std::optional<BulletinLocal>> vus;
    const auto suivi = paie.observerBulletin("b-1", [&](const std::optional<BulletinLocal> &b) { vus.push_back(b); });

    paie.supprimerBulletin("b-1");
    const OutboxOp op = operations().at(0);
    EXPECT_EQ(op.type(), "paie.bulletin_supprimer");
    EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"b-1"})");
    // The lines follow the order of paie.lignes, not that of insertion: l-c went in first, but its
    // type ranks after salaire and prime, which makes it lignes[2].
    EXPECT_EQ(annulation(op), instantane({{"bulletins_locaux", "b-1", avant.toJson()},
                                          {"bulletin_lignes_locales", "l-a", lignes[0].toJson()},
                                          {"bulletin_lignes_locales", "l-b", lignes[1].toJson()},
                                          {"bulletin_lignes_locales", "l-c", lignes[2].toJson()}}));
    EXPECT_FALSE(paie.bulletin("b-1"));
    EXPECT_TRUE(paie.lignes("b-1").empty());
    EXPECT_EQ(paie.lignes("b-2").size(), 1u);
    ASSERT_FALSE(vus.empty());
    EXPECT_FALSE(vus.back().has_value());
}
