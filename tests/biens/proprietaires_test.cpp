/*
 * Checks how the balance of a property owner is worked out: rents paid on the owner's properties,
 * less a commission, less the payouts already made. A typical test creates an owner, puts in a
 * property held by that owner, lets it and pays some instalments, then compares soldeProprietaire
 * with figures worked out by hand or expects creerReversement to refuse. What service writes is
 * read back through base, along with the last queued operation and its JSON payload. Other tests
 * cover changes of owner, input checks and deletion. The order of calls matters where a property
 * changes hands, since the clock at that moment decides who gets which rent.
 */
#include "tests/biens/banc_biens.h"

namespace {

class Proprietaires : public BancBiens
{
protected:
    // A lease of the property with one instalment per month from January
    // 2024, and the amounts paid on them in that order.
    QString loyersEncaisses(const QString &bien, const std::vector<qint64> &payes, qint64 loyer = 100000)
    {
        // The property must be free to let, so a test that wants a second lease on it ends the
        // earlier one before calling this again.
        const QString bail = service.louer({.bienUuid = bien,
                                            .clientUuid = QStringLiteral("cli-1"),
                                            .debut = QDate(2024, 1, 5),
                                            .fin = QDate(2024, 12, 5),
                                            .loyerMineur = loyer});
        const auto &t = base.echeancesLoyerLocales();
        // Sorting by instalment number is what ties payes[i] to the month i places after January.
        // The list must not hold more amounts than the lease has instalments.
        const auto echeances =
            base.selectionner(t, {.condition = t.locationUuid().egal(bail), .ordre = {t.numeroEcheance().croissant()}});
        for (size_t i = 0; i < payes.size(); ++i) {
            // A 0 keeps its place in the list without making a payment: {0, 0, 10000} leaves
            // January and February unpaid and pays 10000 on March.
            if (payes[i] > 0)
                service.payerEcheance(echeances[i].uuid(), payes[i]);
        }
        // The lease id lets the caller end the lease afterwards, as resilier needs it.
        return bail;
    }

    // The rate is in hundredths of a percent, so 1250 means 12.5 % and 10000 means 100 %. With the
    // default of 0 no commission is taken and the balance equals the rents less the payouts, which
    // keeps the figures of most tests plain.
    QString proprietaire(qint64 taux = 0)
    {
        return service.creerProprietaire(QStringLiteral("Awa Diop"), std::nullopt, std::nullopt, taux, std::nullopt);
    }

    // Goes through the service rather than the table, so the change is queued as an operation and
    // dated by the clock; the split of rents between two owners rests on that. The property must
    // exist, because the lookup is dereferenced.
    void changerProprietaire(const QString &bien, const QString &nouveau)
    {
        // modifierBien takes the name, type and status together with the owner, so the current
        // values are read and handed back to leave the owner as the one difference.
        const BienLocal b = *service.bien(bien);
        service.modifierBien(bien, {.nom = b.nom(), .typeBien = b.typeBien(), .proprietaireUuid = nouveau}, b.statut());
    }
};

} // namespace

// Commission is amount times rate over 10000, rounded to a whole minor unit with halves going up.
// At 1250, 1005 gives 125.625 and so 126, 1004 gives exactly 125.5 and so 126, and 1003 gives
// 125.375 and so 125. The balance is taken from the rounded figure: 1005 - 126 = 879.
TEST_F(Proprietaires, laCommissionArronditLesMoitiesLoinDeZero)
{
    struct Cas
    {
        const char *nom;
        qint64 taux;
        qint64 encaisse;
        SoldeProprietaire attendu;
    };
    // The middle row of the three at 12.5 % is the one that tells rounding from truncation and
    // from rounding halves to even or down only together with its neighbours; the rates 0 and
    // 10000 are the two ends of the allowed range.
    const Cas cas[] = {
        {"125,625 arrondi a 126", 1250, 1005, {.commission = 126, .loyers = 1005, .reverse = 0, .solde = 879}},
        {"125,5 arrondi a 126", 1250, 1004, {.commission = 126, .loyers = 1004, .reverse = 0, .solde = 878}},
        {"125,375 arrondi a 125", 1250, 1003, {.commission = 125, .loyers = 1003, .reverse = 0, .solde = 878}},
        {"sans commission", 0, 1005, {.commission = 0, .loyers = 1005, .reverse = 0, .solde = 1005}},
        {"100 %", 10000, 1005, {.commission = 1005, .loyers = 1005, .reverse = 0, .solde = 0}},
        {"rien encaisse", 1250, 0, {}},
    };
    // The counter gives each case a property of its own, and each gets a new owner too, so rents
    // from one case never add to the balance of the next.
    int n = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString bien = QStringLiteral("b-%1").arg(++n);
        const QString p = proprietaire(c.taux);
        bienPulle(bien, QStringLiteral("disponible"), p);
        // The rent of 2000 is above every amount paid here, so these are part payments and still
        // count in full for what was received.
        loyersEncaisses(bien, {c.encaisse}, 2000);
        EXPECT_EQ(service.soldeProprietaire(p), c.attendu);
    }
}

// At 10 %, rents of 100000 + 40000 from the ended lease and 10000 from the running one make
// 150000, a commission of 15000 and a balance of 135000. The 100000 paid on b-autre stays out, as
// that property was put in without this owner.
TEST_F(Proprietaires, leSoldeCompteLesPaiementsPartielsEtLesBauxResiliesMoinsLesReversements)
{
    const QString p = proprietaire(1000);
    bienPulle(QStringLiteral("b-1"), QStringLiteral("disponible"), p);
    bienPulle(QStringLiteral("b-autre"));
    app.maintenant = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
    // Ending the lease frees b-1 for the next one, while the 140000 already paid on it must stay
    // in the balance.
    service.resilier(loyersEncaisses(QStringLiteral("b-1"), {100000, 40000}));
    loyersEncaisses(QStringLiteral("b-1"), {0, 0, 10000});
    loyersEncaisses(QStringLiteral("b-autre"), {100000});

    EXPECT_EQ(service.soldeProprietaire(p), (SoldeProprietaire{.commission = 15000, .loyers = 150000, .reverse = 0, .solde = 135000}));
    // A payout lowers the balance only: rents and commission keep their totals, and 135000 - 35000
    // leaves 100000.
    service.creerReversement(p, 35000, QDate(2024, 3, 1), QStringLiteral("especes"));
    EXPECT_EQ(service.soldeProprietaire(p), (SoldeProprietaire{.commission = 15000, .loyers = 150000, .reverse = 35000, .solde = 100000}));
}

TEST_F(Proprietaires, unReversementNePeutDepasserLeSoldeMaisPeutLEgaler)
{
    // This owner has no property and so a balance of 0, which makes a payout of 1 the smallest
    // that exceeds it.
    const QString vide = proprietaire();
    const char *const depasse = "reversement_depasse_solde";
    verifierRefus([&] { service.creerReversement(vide, 1, QDate(2024, 1, 1), std::nullopt); }, depasse);
    // An amount of 0 would not exceed the balance of 0, so it needs a refusal of its own.
    verifierRefus([&] { service.creerReversement(vide, 0, QDate(2024, 1, 1), std::nullopt); },
                  "reversement_invalide");
    verifierRefus([&] { service.creerReversement(QStringLiteral("p-x"), 1, QDate(2024, 1, 1), std::nullopt); },
                  "proprietaire_introuvable");

    baseEn(QStringLiteral("EUR"));
    const QString p = proprietaire(1250);
    bienPulle(QStringLiteral("b-1"), QStringLiteral("disponible"), p);
    loyersEncaisses(QStringLiteral("b-1"), {1005}, 2000);
    // 1005 less the rounded commission of 126 leaves 879: 880 is one unit too many, and 879
    // further down is accepted and brings the balance to 0.
    verifierRefus([&] { service.creerReversement(p, 880, QDate(2024, 1, 1), std::nullopt); }, depasse);
    // The id is fixed beforehand because the payload is compared as a whole string and the row is
    // looked up by that id.
    uuidsPrevus = {QStringLiteral("r-1")};
    service.creerReversement(p, 879, QDate(2024, 2, 29), QStringLiteral("  virement "));
    EXPECT_EQ(derniere().type(), QStringLiteral("reversement.creer"));
    // In EUR the payload carries the amount in units, 8.79, while the local row keeps 879 minor
    // units. The payment mode is trimmed before it is both sent and stored.
    EXPECT_EQ(dernierPayload(), R"({"uuid":"r-1","proprietaire_uuid":")" + p.toStdString()
                                    + R"(","montant":8.79,"date_reversement":"2024-02-29","mode_paiement":"virement","notes":null})");
    const ReversementLocal r = *base.reversementsLocaux().trouver(QStringLiteral("r-1"));
    EXPECT_EQ(r.montantMineur(), 879);
    EXPECT_EQ(r.modePaiement(), QStringLiteral("virement"));
    EXPECT_EQ(service.soldeProprietaire(p).solde, 0);
}

// Each payout alone would fit the balance of 1000, but both together would bring it to -1000. The
// balance check and the insert therefore have to hold together against another writer: the loser
// gets the ordinary refusal code and one row remains.
TEST_F(Proprietaires, deuxReversementsDuSoldeEnMemeTempsNEnPassentQuUn)
{
    const QString p = proprietaire();
    bienPulle(QStringLiteral("b-1"), QStringLiteral("disponible"), p);
    loyersEncaisses(QStringLiteral("b-1"), {1000}, 1000);
    const std::optional<QString> refus = enConcurrence(
        [&] { service.creerReversement(p, 1000, QDate(2024, 2, 1), std::nullopt); },
        [&](BiensService &autre) { autre.creerReversement(p, 1000, QDate(2024, 2, 1), std::nullopt); }, 1);
    EXPECT_EQ(refus, QStringLiteral("reversement_depasse_solde"));
    EXPECT_EQ(base.selectionner(base.reversementsLocaux()).size(), 1u);
    EXPECT_EQ(service.soldeProprietaire(p).solde, 0);
}

// The rents of a property follow the owner who held it on their due day, as
// far as the changes of owner made on this workstation tell.
TEST_F(Proprietaires, lesLoyersDuAvantUnChangementDeProprietaireRestentAuPrecedent)
{
    const QString ancien = proprietaire();
    const QString nouveau = proprietaire();
    bienPulle(QStringLiteral("b-1"), QStringLiteral("disponible"), ancien);
    // Due 2024-01-05, -02-05, -03-05, -04-05: all paid.
    loyersEncaisses(QStringLiteral("b-1"), {1000, 1000, 1000, 1000}, 1000);
    // The clock is set to the due day of the third instalment to test the boundary: January and
    // February go to the former owner, while March, due on the very day of the change, goes to the
    // new one with April. That these rents were paid before the change makes no difference.
    app.maintenant = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
    changerProprietaire(QStringLiteral("b-1"), nouveau);

    EXPECT_EQ(service.soldeProprietaire(ancien).loyers, 2000);
    EXPECT_EQ(service.soldeProprietaire(nouveau).loyers, 2000);
    // Nor can the former owner be paid out the rents of the new one.
    verifierRefus([&] { service.creerReversement(ancien, 2001, QDate(2024, 3, 5), std::nullopt); },
                  "reversement_depasse_solde");

    // A change the server refused never happened.
    const QString refusee = derniere().opUuid();
    // Marking the queued change as rejected takes it out of the ownership history. The refused
    // payout above queued nothing, so the last operation is still that change.
    base.mettreAJour(base.outboxOps(), OutboxOpsCompanion{.etat = QStringLiteral("rejete")},
                     base.outboxOps().opUuid().egal(refusee));
    // The property row is put back by hand as well, since the current owner is read from it. With
    // both done, all four rents, 4000, return to the former owner.
    base.mettreAJour(base.biensLocaux(), BiensLocauxCompanion{.proprietaireUuid = ancien},
                     base.biensLocaux().uuid().egal(QStringLiteral("b-1")));
    EXPECT_EQ(service.soldeProprietaire(ancien).loyers, 4000);
    EXPECT_EQ(service.soldeProprietaire(nouveau).loyers, 0);
}

// When no local operation dates the change, all the rents go to the current owner, even those
// already paid out to the former one. That owner then stands at 0 - 2000 = -2000: the limit on
// payouts holds when one is made, and the balance may still fall below zero later.
TEST_F(Proprietaires, sansChangementConnuLesLoyersSuiventLeProprietaireActuel)
{
    const QString ancien = proprietaire();
    const QString nouveau = proprietaire();
    bienPulle(QStringLiteral("b-1"), QStringLiteral("disponible"), ancien);
    loyersEncaisses(QStringLiteral("b-1"), {1000, 1000}, 1000);
    service.creerReversement(ancien, 2000, QDate(2024, 2, 5), std::nullopt);
    // The pull gives the property to another owner: no date is known.
    base.mettreAJour(base.biensLocaux(), BiensLocauxCompanion{.proprietaireUuid = nouveau},
                     base.biensLocaux().uuid().egal(QStringLiteral("b-1")));
    EXPECT_EQ(service.soldeProprietaire(ancien), (SoldeProprietaire{.commission = 0, .loyers = 0, .reverse = 2000, .solde = -2000}));
    EXPECT_EQ(service.soldeProprietaire(nouveau).loyers, 2000);
}

// The rate is stored in hundredths of a percent but sent in percent, 1250 as 12.5 and 1500 as
// 15.0. Texts are trimmed, and an empty one is sent as null.
TEST_F(Proprietaires, creerEtModifierUnProprietaireEnvoientLeTauxEnPourcent)
{
    uuidsPrevus = {QStringLiteral("p-1")};
    service.creerProprietaire(QStringLiteral(" Awa Diop "), QStringLiteral(" 77 000 00 00 "), QStringLiteral(""), 1250,
                              std::nullopt);
    EXPECT_EQ(dernierPayload(), R"({"uuid":"p-1","nom":"Awa Diop","telephone":"77 000 00 00","email":null,)"
                                R"("taux_commission":12.5,"notes":null})");
    EXPECT_EQ(base.proprietairesLocaux().trouver(QStringLiteral("p-1"))->tauxCommissionCentiemes(), 1250);

    // Notes of a single space come down to null, which is what is stored, so nothing differs and
    // no operation is queued.
    const auto avant = operations().size();
    service.modifierProprietaire(QStringLiteral("p-1"), QStringLiteral("Awa Diop"), QStringLiteral("77 000 00 00"),
                                 std::nullopt, 1250, QStringLiteral(" "));
    EXPECT_EQ(operations().size(), avant);

    service.modifierProprietaire(QStringLiteral("p-1"), QStringLiteral("Awa Diop"), QStringLiteral("77 000 00 00"),
                                 std::nullopt, 1500, std::nullopt);
    EXPECT_EQ(derniere().type(), QStringLiteral("proprietaire.modifier"));
    // Only the changed field is sent under champs; the name and telephone passed again with the
    // same values are left out.
    EXPECT_EQ(dernierPayload(), R"({"uuid":"p-1","champs":{"taux_commission":15.0}})");
    EXPECT_EQ(base.proprietairesLocaux().trouver(QStringLiteral("p-1"))->tauxCommissionCentiemes(), 1500);
}

TEST_F(Proprietaires, lesSaisiesDUnProprietaireSontControlees)
{
    const QString p = proprietaire();
    const char *const taux = "commission_invalide";
    struct Cas
    {
        const char *nom;
        QString nomSaisi;
        qint64 taux;
        const char *code;
    };
    // The opening row is wrong in both name and rate, which fixes the order: the name is checked
    // before the rate. The two others sit just outside the range of 0 to 10000.
    const Cas cas[] = {
        {"nom vide et taux faux", QStringLiteral("  "), -1, "nom_requis"},
        {"taux negatif", QStringLiteral("Awa"), -1, taux},
        {"taux 10001", QStringLiteral("Awa"), 10001, taux},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.creerProprietaire(c.nomSaisi, std::nullopt, std::nullopt, c.taux, std::nullopt); },
                      c.code);
        // Creating and modifying must refuse the same input with the same code, so each row goes
        // through both.
        verifierRefus([&] { service.modifierProprietaire(p, c.nomSaisi, std::nullopt, std::nullopt, c.taux, std::nullopt); },
                      c.code);
    }
    verifierRefus([&] { service.modifierProprietaire(QStringLiteral("p-x"), QStringLiteral("Awa"), std::nullopt,
                                                     std::nullopt, 0, std::nullopt); },
                  "proprietaire_introuvable");
}

TEST_F(Proprietaires, supprimerUnProprietaireAttendQuAucunBienNiReversementNeLeNomme)
{
    const QString p = proprietaire();
    const char *const bloque = "proprietaire_lie";
    bienPulle(QStringLiteral("b-1"), QStringLiteral("disponible"), p);
    verifierRefus([&] { service.supprimerProprietaire(p); }, bloque);
    // Once no property names the owner any more, the deletion that was just refused goes through.
    changerProprietaire(QStringLiteral("b-1"), QStringLiteral("p-autre"));
    service.supprimerProprietaire(p);
    EXPECT_FALSE(base.proprietairesLocaux().trouver(p));
    EXPECT_EQ(dernierPayload(), R"({"uuid":")" + p.toStdString() + R"("})");

    const QString paye = proprietaire();
    // The payout is written straight into the table because this owner has no rents, so
    // creerReversement would refuse it. One payout is enough to block deletion, even with no
    // property left.
    base.inserer(base.reversementsLocaux(),
                 ReversementsLocauxCompanion::insert(QStringLiteral("r-1"), paye, 10, QStringLiteral("2024-01-01")));
    verifierRefus([&] { service.supprimerProprietaire(paye); }, bloque);
}
