/*
 * Exercises the reads of the loyalty service: reward types, the watched list of tiers, the next
 * tier for a balance, the customer behind a card code, estimated points and a customer's detail.
 * Rows are mostly written straight into the database by the fixture, then asked for through the
 * service. Lists are reduced to uuids, so one comparison checks both which rows came back and
 * their order.
 */
#include "tests/fidelite/banc_fidelite.h"
#include "data/requete_surveillee.h"
#include "fidelite/types_recompense.h"

namespace {

class LecturesFidelite : public BancFidelite
{
protected:
    template<class T>
    static QStringList uuidsDe(const std::vector<T> &lignes)
    {
        QStringList uuids;
        for (const T &ligne : lignes)
            uuids << ligne.uuid();
        return uuids;
    }
};

// The uuid is the same each time, which works as the table is emptied before a new row goes in.
ParametreFideliteLocal reglage(bool actif, const char *mode, qint64 points, qint64 montant)
{
    return ParametreFideliteLocal({.uuid = QStringLiteral("p"),
                                   .actif = actif,
                                   .modeGain = QString::fromUtf8(mode),
                                   .pointsFixeParVente = points,
                                   .montantParPointMineur = montant});
}

} // namespace

TEST_F(LecturesFidelite, lesTypesDeRecompenseSuiventLOrdreDuFormulaire)
{
    QStringList lus;
    for (const TypeRecompense &type : typesRecompense())
        lus << type.code + QStringLiteral("=") + type.libelle;
    EXPECT_EQ(lus, QStringList({"reduction_pourcentage=Réduction en pourcentage",
                                "reduction_fixe=Réduction d'un montant", "tombola=Tombola",
                                "produit_offert=Produit offert"}));
}

TEST_F(LecturesFidelite, lesPaliersSuiventLaTableParSeuilCroissant)
{
    // Inserted as 500, 100, 250 so that insertion order alone cannot pass for the sort. The tier
    // at 100 is inactive and still expected: this list does not filter on status.
    palier(QStringLiteral("p-500"), 500);
    palier(QStringLiteral("p-100"), 100, QStringLiteral("de"));
    palier(QStringLiteral("p-250"), 250);
    // Declared before the watch, so destroyed after it: the callback holds a reference to this
    // vector.
    std::vector<QStringList> recus;
    auto surveillance
        = service.observerPaliers([&](const std::vector<PalierFideliteLocal> &l) { recus.push_back(uuidsDe(l)); });
    // The first list arrives with the call itself, before any change; each write below, while the
    // watch lasts, then brings exactly one more.
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus.back(), QStringList({"p-100", "p-250", "p-500"}));

    const QString cree = service.creerPalier(
        {.libelle = QStringLiteral("Argent"), .seuilPoints = 300, .typeRecompense = QStringLiteral("tombola")});
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus.back(), QStringList({"p-100", "p-250", cree, "p-500"}));
    service.supprimerPalier(QStringLiteral("p-250"));
    ASSERT_EQ(recus.size(), 3u);
    EXPECT_EQ(recus.back(), QStringList({"p-100", cree, "p-500"}));

    // Ends the watch: the deletion that follows must not bring a fourth list.
    surveillance.reset();
    service.supprimerPalier(QStringLiteral("p-500"));
    EXPECT_EQ(recus.size(), 3u);
}

TEST_F(LecturesFidelite, leProchainPalierEstLActifAuSeuilStrictementSuperieur)
{
    palier(QStringLiteral("p-100"), 100);
    palier(QStringLiteral("p-150"), 150, QStringLiteral("de"));
    palier(QStringLiteral("p-250"), 250);
    // Only "ac" counts as active.
    palier(QStringLiteral("p-120"), 120, QStringLiteral("AC"));
    struct Cas
    {
        const char *nom;
        qint64 solde;
        std::optional<QString> attendu;
    };
    // With a balance of 100, p-100 is out because its threshold is not strictly above, p-120 and
    // p-150 because their status is not "ac", which leaves p-250. From 250 on no active tier is
    // left and the result is empty.
    const Cas cas[] = {
        {"sans points", 0, QStringLiteral("p-100")},
        {"juste sous le premier", 99, QStringLiteral("p-100")},
        {"seuil atteint : le suivant, l'inactif passe", 100, QStringLiteral("p-250")},
        {"entre deux", 180, QStringLiteral("p-250")},
        {"dernier atteint", 250, std::nullopt},
        {"au-dela de tout", 10000, std::nullopt},
        {"solde negatif", -5, QStringLiteral("p-100")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto palier = service.prochainPalier(c.solde);
        EXPECT_EQ(palier ? std::optional(palier->uuid()) : std::nullopt, c.attendu);
    }
}

TEST_F(LecturesFidelite, leClientDUneCarteEstChercheEnMajusculesParmiLesActifs)
{
    client(QStringLiteral("c-inactif"), QStringLiteral("FID-001"), QStringLiteral("de"));
    client(QStringLiteral("c-1"), QStringLiteral("FID-001"));
    client(QStringLiteral("c-2"), QStringLiteral("FID-001"));
    // The search puts the typed text in capitals but not the stored code: "fid-002" is looked up
    // as "FID-002" and does not match this row.
    client(QStringLiteral("c-minuscules"), QStringLiteral("fid-002"));
    client(QStringLiteral("c-seul-inactif"), QStringLiteral("FID-003"), QStringLiteral("de"));
    // A customer without a card must not come back for an empty or blank input.
    client(QStringLiteral("c-sans-code"), std::nullopt);
    struct Cas
    {
        const char *nom;
        QString code;
        std::optional<QString> attendu;
    };
    const Cas cas[] = {
        {"code exact", QStringLiteral("FID-001"), QStringLiteral("c-1")},
        // The first active one in the table's order; the inactive one before it is passed over.
        {"minuscules et blancs autour", QStringLiteral("  fid-001\t"), QStringLiteral("c-1")},
        {"code stocke en minuscules jamais trouve", QStringLiteral("fid-002"), std::nullopt},
        {"seul porteur inactif", QStringLiteral("FID-003"), std::nullopt},
        {"code inconnu", QStringLiteral("FID-999"), std::nullopt},
        {"vide", QString(), std::nullopt},
        {"blancs seuls", QStringLiteral("  \n "), std::nullopt},
        // Not a pattern: the text is compared as it is.
        {"joker", QStringLiteral("FID%"), std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto client = service.clientParCode(c.code);
        EXPECT_EQ(client ? std::optional(client->uuid()) : std::nullopt, c.attendu);
    }
}

TEST_F(LecturesFidelite, lesPointsEstimesSuiventLeModeEtLInterrupteurDuProgramme)
{
    EXPECT_EQ(service.parametres(), std::nullopt);
    EXPECT_EQ(service.pointsEstimes(50000), 0) << "sans reglages";

    struct Cas
    {
        const char *nom;
        ParametreFideliteLocal reglages;
        qint64 total;
        qint64 attendu;
    };
    // In proportional mode the total is divided by the amount per point and the remainder dropped:
    // 2999 over 1000 gives 2, 999 gives 0. An amount per point of 0 or below yields 0 points. In
    // fixed mode the total plays no part, so even a sale of 0 earns the 3 points.
    const Cas cas[] = {
        {"programme coupe", reglage(false, "fixe", 5, 0), 10000, 0},
        {"fixe, meme pour un total nul", reglage(true, "fixe", 3, 1000), 0, 3},
        {"fixe, quel que soit le total", reglage(true, "fixe", 3, 1000), 999999, 3},
        // Any word but "proportionnel" counts as the fixed mode.
        {"mode inconnu compte comme fixe", reglage(true, "autre", 4, 1000), 5000, 4},
        {"proportionnel sous un point", reglage(true, "proportionnel", 1, 1000), 999, 0},
        {"proportionnel un point juste", reglage(true, "proportionnel", 1, 1000), 1000, 1},
        {"proportionnel tronque", reglage(true, "proportionnel", 1, 1000), 2999, 2},
        {"proportionnel sans montant", reglage(true, "proportionnel", 7, 0), 5000, 0},
        {"proportionnel montant negatif", reglage(true, "proportionnel", 7, -10), 5000, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.parametresFideliteLocaux());
        base.inserer(base.parametresFideliteLocaux(), c.reglages);
        EXPECT_EQ(service.parametres(), c.reglages);
        EXPECT_EQ(service.pointsEstimes(c.total), c.attendu);
        // calculerPoints is compared for active settings alone: the 0 of a switched-off programme
        // is expected from pointsEstimes, and nothing is asserted here about what calculerPoints
        // gives for it.
        if (c.reglages.actif()) {
            EXPECT_EQ(FideliteService::calculerPoints(c.reglages, c.total), c.attendu);
        }
    }
}

TEST_F(LecturesFidelite, leDetailDUnClientAbsentEstVide)
{
    client(QStringLiteral("c-1"), std::nullopt);
    EXPECT_EQ(service.detailClient(QStringLiteral("c-absent")), std::nullopt);
}

TEST_F(LecturesFidelite, leDetailDonneLesCinquanteDerniersMouvementsEtLesRecompensesDesPlusRecentes)
{
    client(QStringLiteral("c-1"), QStringLiteral("CARTE"), QStringLiteral("ac"), 420);
    client(QStringLiteral("c-2"), std::nullopt);
    palier(QStringLiteral("p-1"), 100);
    // 80 movements written out of date order, one undated, one of another client.
    for (int i = 0; i < 80; ++i) {
        // 37 and 80 have no common factor, so i * 37 % 80 takes each value from 0 to 79 once, in a
        // scattered order: 0, 37, 74, 31… The number counts minutes after 08:00 on 1 January, so
        // m-79 is at 09:19 and a larger number means a later movement.
        const int jour = (i * 37) % 80;
        mouvement(QStringLiteral("m-%1").arg(jour, 2, 10, QLatin1Char('0')), QStringLiteral("c-1"), jour,
                  QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(jour * 60).toString(Qt::ISODate));
    }
    // Belongs to the customer but sorts after the dated ones, so the limit of fifty cuts it off.
    mouvement(QStringLiteral("m-sans-date"), QStringLiteral("c-1"), 1, std::nullopt);
    // Later than all the others: it would head the list if movements were not filtered by
    // customer.
    mouvement(QStringLiteral("m-autre"), QStringLiteral("c-2"), 1, QStringLiteral("2027-01-01"));
    recompense(QStringLiteral("r-sans-date"), QStringLiteral("c-1"), QStringLiteral("p-1"), std::nullopt);
    recompense(QStringLiteral("r-ancienne"), QStringLiteral("c-1"), QStringLiteral("p-1"),
               QStringLiteral("2026-01-05"));
    // Names a tier that is not in the table: the reward must still be listed, with no tier.
    recompense(QStringLiteral("r-recente"), QStringLiteral("c-1"), QStringLiteral("p-absent"),
               QStringLiteral("2026-02-10"));
    recompense(QStringLiteral("r-autre"), QStringLiteral("c-2"), QStringLiteral("p-1"), QStringLiteral("2026-03-01"));

    const auto detail = service.detailClient(QStringLiteral("c-1"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->client.uuid(), QStringLiteral("c-1"));
    // The balance is the one stored with the customer, not the sum of the movements, which would
    // be 3161.
    EXPECT_EQ(detail->client.pointsFidelite(), 420);

    QStringList attendus;
    // From 79 down to 30 makes fifty, out of the 81 movements of this customer.
    for (int jour = 79; jour >= 30; --jour)
        attendus << QStringLiteral("m-%1").arg(jour, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(uuidsDe(detail->mouvements), attendus);

    QStringList recompenses;
    for (const RecompenseClient &r : detail->recompenses)
        recompenses << r.recompense.uuid() + QStringLiteral("/") + (r.palier ? r.palier->uuid() : QStringLiteral("-"));
    EXPECT_EQ(recompenses, QStringList({"r-recente/-", "r-ancienne/p-1", "r-sans-date/p-1"}));
}

// The limit hides the undated movement in the test above; with three rows it is visible, and it
// comes last although it was inserted first.
TEST_F(LecturesFidelite, unMouvementSansDateVientApresLesDates)
{
    client(QStringLiteral("c-1"), std::nullopt);
    mouvement(QStringLiteral("m-sans-date"), QStringLiteral("c-1"), 1, std::nullopt);
    mouvement(QStringLiteral("m-1"), QStringLiteral("c-1"), 1, QStringLiteral("2026-01-01"));
    mouvement(QStringLiteral("m-2"), QStringLiteral("c-1"), -1, QStringLiteral("2026-01-02"));
    EXPECT_EQ(uuidsDe(service.detailClient(QStringLiteral("c-1"))->mouvements),
              QStringList({"m-2", "m-1", "m-sans-date"}));
}
