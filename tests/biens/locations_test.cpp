/*
 * Checks the life of a lease through BiensService: signing it, which also writes its schedule and
 * marks the property rented, paying instalments, and terminating it. The tests compare the table
 * rows, the payload queued for the server and the undo snapshot that lets a refused operation be
 * reversed. The lease and its instalments are tied by locationUuid, while the property's status is
 * a separate row that can change on its own, so several tests alter it between two calls.
 */
#include "tests/biens/banc_biens.h"

#include "data/restauration_annulation.h"

namespace {

class Locations : public BancBiens
{
protected:
    // Runs after the BancBiens constructor, so the rights and the customer "cli-1" already exist.
    Locations()
    {
        bienPulle(QStringLiteral("b-1"));
        chauffeurPulle(QStringLiteral("ch-1"));
    }

    // A valid lease from 20 November 2024 to 10 February 2025: four instalments, each of 450 + 50
    // = 500, due on the 10th after the first.
    static LocationSaisie saisie()
    {
        return {.bienUuid = QStringLiteral("b-1"),
                .clientUuid = QStringLiteral("cli-1"),
                .debut = QDate(2024, 11, 20),
                .fin = QDate(2025, 2, 10),
                .loyerMineur = 450,
                .chargesMineur = 50,
                .depotMineur = 900,
                .jourEcheance = 10};
    }

    // Sorted by number so that index i is instalment i + 1; the tests pick rows by position.
    std::vector<EcheanceLoyerLocale> echeances(const QString &location)
    {
        const auto &t = base.echeancesLoyerLocales();
        return base.selectionner(t, {.condition = t.locationUuid().egal(location), .ordre = {t.numeroEcheance().croissant()}});
    }

    // The property must still exist, as the result is dereferenced unchecked.
    QString statutBien() { return base.biensLocaux().trouver(QStringLiteral("b-1"))->statut(); }
};

// Its first six characters, in capitals, give the contract number LOC-3F2A9C.
const QString lease = QStringLiteral("3f2a9c11-aaaa-4bbb-8ccc-000000000001");

} // namespace

TEST_F(Locations, louerEcritLeBailSonEcheancierEtLeBienLoueAvecLeurInstantane)
{
    baseEn(QStringLiteral("EUR"));
    // Just the lease's uuid is queued. It counts as the first one, so the four instalments take
    // "u-2" to "u-5".
    uuidsPrevus = {lease};
    LocationSaisie s = saisie();
    // In euros this is 450.50 of rent; with 50.00 of charges, each instalment comes to 50050 minor
    // units.
    s.loyerMineur = 45050;
    s.chargesMineur = 5000;
    s.depotMineur = 90000;
    s.chauffeurUuid = QStringLiteral("ch-1");
    s.notes = QStringLiteral("  Clés au gardien  ");
    const BienLocal avant = *base.biensLocaux().trouver(QStringLiteral("b-1"));

    EXPECT_EQ(service.louer(s), lease);

    EXPECT_EQ(derniere().type(), QStringLiteral("location.creer"));
    // The payload carries the uuids of the instalments written locally, in schedule order, so that
    // both sides can name the same rows later. The notes are trimmed, and the driver's key comes
    // last.
    EXPECT_EQ(dernierPayload(),
              R"({"uuid":"3f2a9c11-aaaa-4bbb-8ccc-000000000001","bien_uuid":"b-1","client_uuid":"cli-1",)"
              R"("date_debut":"2024-11-20","date_fin":"2025-02-10","loyer_mensuel":450.5,"charges_mensuelles":50.0,)"
              R"("depot_garantie_montant":900.0,"jour_echeance":10,"notes":"Clés au gardien",)"
              R"("echeances_uuid":["u-2","u-3","u-4","u-5"],"chauffeur_uuid":"ch-1"})");
    // The property is recorded as it was before the lease; the lease and its instalments have null
    // rows, so undoing removes them. The order is property, lease, then instalments by number.
    Json attendu = {{"multi",
                     {{{"table", "biens_locaux"}, {"uuid", "b-1"}, {"ligne", avant.toJson()}},
                      {{"table", "locations_biens_locales"}, {"uuid", lease.toStdString()}, {"ligne", nullptr}}}}};
    for (const char *e : {"u-2", "u-3", "u-4", "u-5"})
        attendu["multi"].push_back({{"table", "echeances_loyer_locales"}, {"uuid", e}, {"ligne", nullptr}});
    EXPECT_EQ(derniereAnnulation(), attendu);

    const LocationBienLocale bail = *base.locationsBiensLocales().trouver(lease);
    EXPECT_EQ(bail.numeroContrat(), QStringLiteral("LOC-3F2A9C"));
    EXPECT_EQ(bail.statut(), QStringLiteral("en_cours"));
    EXPECT_EQ(bail.dateFin(), QStringLiteral("2025-02-10"));
    EXPECT_EQ(bail.chauffeurUuid(), QStringLiteral("ch-1"));
    EXPECT_EQ(bail.notes(), QStringLiteral("Clés au gardien"));
    EXPECT_EQ(bail.dateResiliation(), std::nullopt);
    EXPECT_EQ(statutBien(), QStringLiteral("loue"));
    const QStringList dates{"2024-11-20", "2024-12-10", "2025-01-10", "2025-02-10"};
    const auto lues = echeances(lease);
    ASSERT_EQ(lues.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lues[i].uuid(), QStringLiteral("u-%1").arg(i + 2));
        EXPECT_EQ(lues[i].numeroEcheance(), i + 1);
        EXPECT_EQ(lues[i].dateEcheance(), dates[i]);
        // Rent and charges, the first one too, whatever the start day.
        EXPECT_EQ(lues[i].montantMineur(), 50050);
        EXPECT_EQ(lues[i].montantPayeMineur(), 0);
        EXPECT_EQ(lues[i].statut(), QStringLiteral("a_payer"));
    }
}

TEST_F(Locations, unBailSansFinNiChauffeurLaisseLeursClesHorsDuPayloadEtCompteDouzeEcheances)
{
    LocationSaisie s = saisie();
    s.fin = std::nullopt;
    s.notes = QStringLiteral("   ");
    const QString uuid = service.louer(s);

    const Json payload = Json::parse(dernierPayload());
    std::vector<std::string> cles;
    // An ordered_json yields its keys in the order they were written, so this checks the sequence
    // too. The end date and the driver are left out when absent, whereas blank notes keep their
    // key with a null.
    for (const auto &[cle, valeur] : payload.items())
        cles.push_back(cle);
    EXPECT_EQ(cles, (std::vector<std::string>{"uuid", "bien_uuid", "client_uuid", "date_debut", "loyer_mensuel",
                                              "charges_mensuelles", "depot_garantie_montant", "jour_echeance", "notes",
                                              "echeances_uuid"}));
    EXPECT_TRUE(payload["notes"].is_null());
    EXPECT_EQ(payload["echeances_uuid"].size(), 12u);
    EXPECT_EQ(payload["loyer_mensuel"], 450);
    EXPECT_EQ(echeances(uuid).size(), 12u);
    // Twelve months starting in November 2024 end in October 2025, and the last instalment takes
    // the due day, 10.
    EXPECT_EQ(echeances(uuid).back().dateEcheance(), QStringLiteral("2025-10-10"));
    EXPECT_EQ(base.locationsBiensLocales().trouver(uuid)->dateFin(), std::nullopt);
}

TEST_F(Locations, louerRefuseLaPremiereFauteDansLOrdreSansRienEcrire)
{
    chauffeurPulle(QStringLiteral("ch-inactif"), false);
    bienPulle(QStringLiteral("b-loue"), QStringLiteral("loue"));
    bienPulle(QStringLiteral("b-vendu"), QStringLiteral("vendu"));
    struct Cas
    {
        const char *nom;
        std::function<void(LocationSaisie &)> changer;
        const char *code;
    };
    // The cases follow the order of the checks; those with several faults prove it: an inactive
    // driver wins over all the rest, an unknown customer over a zero rent. Days 0 and 29 are
    // refused here, although datesEcheances on its own would bring them within 1 to 28.
    const Cas cas[] = {
        {"chauffeur inconnu", [](LocationSaisie &s) { s.chauffeurUuid = QStringLiteral("ch-x"); },
         "chauffeur_introuvable"},
        // Before the property and every amount.
        {"chauffeur inactif et tout le reste faux",
         [](LocationSaisie &s) {
             s.chauffeurUuid = QStringLiteral("ch-inactif");
             s.bienUuid = QStringLiteral("b-x");
             s.clientUuid = QStringLiteral("cli-x");
             s.loyerMineur = 0;
             s.jourEcheance = 31;
         },
         "chauffeur_inactif"},
        {"bien inconnu", [](LocationSaisie &s) { s.bienUuid = QStringLiteral("b-x"); },
         "bien_introuvable"},
        {"bien deja loue", [](LocationSaisie &s) { s.bienUuid = QStringLiteral("b-loue"); },
         "bien_non_louable"},
        {"bien vendu", [](LocationSaisie &s) { s.bienUuid = QStringLiteral("b-vendu"); },
         "bien_non_louable"},
        {"client inconnu, loyer nul", [](LocationSaisie &s) { s.clientUuid = QStringLiteral("cli-x"); s.loyerMineur = 0; },
         "client_requis"},
        {"loyer nul", [](LocationSaisie &s) { s.loyerMineur = 0; }, "loyer_requis"},
        {"charges negatives", [](LocationSaisie &s) { s.chargesMineur = -1; },
         "montants_negatifs"},
        {"depot negatif", [](LocationSaisie &s) { s.depotMineur = -1; },
         "montants_negatifs"},
        {"jour 0", [](LocationSaisie &s) { s.jourEcheance = 0; },
         "jour_echeance_invalide"},
        {"jour 29", [](LocationSaisie &s) { s.jourEcheance = 29; },
         "jour_echeance_invalide"},
        {"fin la veille du debut", [](LocationSaisie &s) { s.fin = QDate(2024, 11, 19); },
         "fin_avant_debut"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        LocationSaisie s = saisie();
        c.changer(s);
        verifierRefus([&] { service.louer(s); }, c.code);
    }
}

TEST_F(Locations, unBailQuiFinitLeJourDeSonDebutAUneEcheance)
{
    // The other side of the "fin la veille du debut" case: an end equal to the start is accepted
    // and counts as one month.
    LocationSaisie s = saisie();
    s.debut = QDate(2024, 3, 31);
    s.fin = QDate(2024, 3, 31);
    const QString uuid = service.louer(s);
    ASSERT_EQ(echeances(uuid).size(), 1u);
    EXPECT_EQ(echeances(uuid).front().dateEcheance(), QStringLiteral("2024-03-31"));
}

TEST_F(Locations, resilierRetireSeulementLesEcheancesFuturesSansPaiementEtRendLeBienDisponible)
{
    // Gives three instalments: 10 March, the start day, then 5 April and 5 May.
    LocationSaisie s = saisie();
    s.debut = QDate(2024, 3, 10);
    s.fin = QDate(2024, 5, 31);
    s.jourEcheance = 5;
    const QString uuid = service.louer(s);
    const auto initiales = echeances(uuid);
    ASSERT_EQ(initiales.size(), 3u);
    // A part payment on the April instalment, which must protect it from removal although it is
    // still to come.
    service.payerEcheance(initiales[1].uuid(), 100);
    // Read after the payment and before the termination, to match the state the snapshot records.
    const LocationBienLocale bailAvant = *base.locationsBiensLocales().trouver(uuid);
    const BienLocal bienAvant = *base.biensLocaux().trouver(QStringLiteral("b-1"));
    // The May instalment is the one row both in the future and unpaid, so it alone should go.
    const EcheanceLoyerLocale retiree = echeances(uuid)[2];
    // The evening of the first due day: an instalment due today is not a future one, whatever the
    // hour, and must stay.
    app.maintenant = QDateTime(QDate(2024, 3, 10), QTime(18, 0));

    service.resilier(uuid);

    EXPECT_EQ(derniere().type(), QStringLiteral("location.resilier"));
    EXPECT_EQ(dernierPayload(), R"({"uuid":")" + uuid.toStdString() + R"(","date_resiliation":"2024-03-10"})");
    // The order is lease, property, then the removed instalment with its full row, needed to write
    // it back. The two instalments that stay are not recorded, since the termination does not
    // change them.
    const Json attendu = {{"multi",
                           {{{"table", "locations_biens_locales"}, {"uuid", uuid.toStdString()}, {"ligne", bailAvant.toJson()}},
                            {{"table", "biens_locaux"}, {"uuid", "b-1"}, {"ligne", bienAvant.toJson()}},
                            {{"table", "echeances_loyer_locales"},
                             {"uuid", retiree.uuid().toStdString()},
                             {"ligne", retiree.toJson()}}}}};
    EXPECT_EQ(derniereAnnulation(), attendu);
    const auto restantes = echeances(uuid);
    ASSERT_EQ(restantes.size(), 2u);
    // Due today, nothing paid; then the one partly paid.
    EXPECT_EQ(restantes[0].dateEcheance(), QStringLiteral("2024-03-10"));
    EXPECT_EQ(restantes[1].montantPayeMineur(), 100);
    const LocationBienLocale bail = *base.locationsBiensLocales().trouver(uuid);
    EXPECT_EQ(bail.statut(), QStringLiteral("resiliee"));
    EXPECT_EQ(bail.dateResiliation(), QStringLiteral("2024-03-10"));
    EXPECT_EQ(bail.motifResiliation(), std::nullopt);
    EXPECT_EQ(statutBien(), QStringLiteral("disponible"));

    verifierRefus([&] { service.resilier(uuid); }, "location_deja_resiliee");
    // The kept instalments can still be paid.
    service.payerEcheance(restantes[0].uuid(), 500);
    EXPECT_EQ(base.echeancesLoyerLocales().trouver(restantes[0].uuid())->statut(), QStringLiteral("paye"));
}

TEST_F(Locations, resilierNeTouchePasUnBienQuiNEstPlusLoueEtSePasseDUnBienDisparu)
{
    const QString changeEntreTemps = service.louer(saisie());
    // Moves the property out of "loue" directly. Terminating frees a property that is still
    // rented, and must not overwrite a status set in the meantime.
    base.mettreAJour(base.biensLocaux(), BiensLocauxCompanion{.statut = QStringLiteral("indisponible")},
                     base.biensLocaux().uuid().egal(QStringLiteral("b-1")));
    service.resilier(changeEntreTemps);
    EXPECT_EQ(statutBien(), QStringLiteral("indisponible"));
    // The property is recorded in second place even though its status was left alone.
    EXPECT_EQ(derniereAnnulation()["multi"][1]["table"], "biens_locaux");

    bienPulle(QStringLiteral("b-2"));
    LocationSaisie s = saisie();
    s.bienUuid = QStringLiteral("b-2");
    const QString disparu = service.louer(s);
    // Deleted straight from the table, because supprimerBien refuses a property that has a lease.
    base.supprimer(base.biensLocaux(), base.biensLocaux().uuid().egal(QStringLiteral("b-2")));
    service.resilier(disparu);
    EXPECT_EQ(base.locationsBiensLocales().trouver(disparu)->statut(), QStringLiteral("resiliee"));
    EXPECT_FALSE(base.biensLocaux().trouver(QStringLiteral("b-2")));
    // With no row to bring back, the snapshot must not mention the property; a null row there
    // would mean removing it on undo.
    for (const auto &entree : derniereAnnulation()["multi"])
        EXPECT_NE(entree["table"], "biens_locaux");
}

TEST_F(Locations, lAnnulationDUneResiliationRefuseeRemetEcheancesBailEtBien)
{
    // Between the first instalment, 20 November, and the second, 10 December: terminating removes
    // three of the four, so the undo has deleted rows to write back as well as changed ones.
    app.maintenant = QDateTime(QDate(2024, 11, 25), QTime(9, 0));
    const QString uuid = service.louer(saisie());
    const std::string avant = contenu();
    service.resilier(uuid);
    ASSERT_EQ(echeances(uuid).size(), 1u);

    // Restores the lease, the property and the three instalments together in one transaction.
    base.transaction([&] { RestaurationAnnulation(base).restaurer(*derniere().annulation()); });
    // The queued termination is dropped separately, since the content compared below includes the
    // number of outbox rows.
    base.supprimer(base.outboxOps(), base.outboxOps().opUuid().egal(derniere().opUuid()));
    EXPECT_EQ(contenu(), avant);
}

TEST_F(Locations, payerEcheanceAvanceDeAPayerAPartielAPayeSansJamaisDepasserLeDu)
{
    LocationSaisie s = saisie();
    // Rent and charges make 100 due per instalment, the figure the limits below are built on.
    s.loyerMineur = 90;
    s.chargesMineur = 10;
    const QString echeance = echeances(service.louer(s)).front().uuid();
    verifierRefus([&] { service.payerEcheance(echeance, 0); }, "montant_requis");
    // One more than the amount due. After the payment of 40 the limit is the 60 left, which is why
    // 61 is refused further down.
    verifierRefus([&] { service.payerEcheance(echeance, 101); }, "montant_depasse_reste");

    service.payerEcheance(echeance, 40);
    EXPECT_EQ(base.echeancesLoyerLocales().trouver(echeance)->statut(), QStringLiteral("partiel"));
    EXPECT_EQ(dernierPayload(), R"({"uuid":")" + echeance.toStdString() + R"(","montant":40.0})");
    verifierRefus([&] { service.payerEcheance(echeance, 61); }, "montant_depasse_reste");
    service.payerEcheance(echeance, 60);
    const EcheanceLoyerLocale payee = *base.echeancesLoyerLocales().trouver(echeance);
    EXPECT_EQ(payee.montantPayeMineur(), 100);
    EXPECT_EQ(payee.statut(), QStringLiteral("paye"));
    // An instalment already settled is refused as such, before the amount is compared with the 0
    // left.
    verifierRefus([&] { service.payerEcheance(echeance, 1); }, "echeance_deja_payee");
    verifierRefus([&] { service.payerEcheance(QStringLiteral("e-x"), 1); }, "echeance_introuvable");
}

TEST_F(Locations, deuxPaiementsDuResteEnMemeTempsNEnEncaissentQuUn)
{
    const QString echeance = echeances(service.louer(saisie())).front().uuid();
    // Both pay the full 500. Once the first has gone through, the second finds the instalment
    // settled, so it gets echeance_deja_payee and not montant_depasse_reste, which would need
    // something still to pay.
    const std::optional<QString> refus = enConcurrence(
        [&] { service.payerEcheance(echeance, 500); }, [&](BiensService &autre) { autre.payerEcheance(echeance, 500); },
        0);
    EXPECT_EQ(refus, QStringLiteral("echeance_deja_payee"));
    EXPECT_EQ(base.echeancesLoyerLocales().trouver(echeance)->montantPayeMineur(), 500);
    // Counted by type because signing the lease queued an operation as well; each comparison adds
    // 0 or 1.
    int paiements = 0;
    for (const OutboxOp &op : operations())
        paiements += op.type() == QStringLiteral("echeance.payer");
    EXPECT_EQ(paiements, 1);
}
