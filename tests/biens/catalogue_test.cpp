/*
 * Checks creating, editing, deleting, selling and paying for properties through BiensService. A
 * test seeds rows with the bench, calls the service, then looks at the table rows, the JSON
 * payload of the last outbox operation or the undo snapshot stored with it. Refusals go through
 * verifierRefus, which also proves that nothing was written. Amounts are given in minor units, so
 * the company's base currency decides the figures the payload holds.
 */
#include "tests/biens/banc_biens.h"

#include "data/restauration_annulation.h"

namespace {

class Catalogue : public BancBiens
{
protected:
    // A valid form with just a name and a type; each test sets the other fields it studies.
    static BienSaisie saisie()
    {
        return {.nom = QStringLiteral("Villa des Almadies"), .typeBien = QStringLiteral("villa")};
    }

    // Dereferences the result unchecked, so the property must exist. The row is a copy taken at
    // that moment, which lets a test compare it with a later state.
    BienLocal lu(const QString &uuid) { return *base.biensLocaux().trouver(uuid); }
};

} // namespace

TEST_F(Catalogue, creerBienEnvoieLesVidesEnNullEtLesSurfacesEtMontantsEnUnitesDuServeur)
{
    // With two decimals, 250 minor units must leave as 2.5. The surface is in hundredths of a
    // square metre whatever the currency: 950 leaves as 9.5.
    baseEn(QStringLiteral("EUR"));
    BienSaisie s = saisie();
    // Covers three kinds of text: a name with outer spaces is trimmed, while an address of blanks
    // and a null town both end as null.
    s.nom = QStringLiteral("  Villa des Almadies ");
    s.adresse = QStringLiteral("   ");
    s.ville = QString();
    s.surfaceCentiemes = 950;
    s.nombrePieces = 4;
    s.prixVenteMineur = 250;
    s.proprietaireUuid = QStringLiteral("prop-absent");

    const QString uuid = service.creerBien(s);

    EXPECT_EQ(derniere().type(), QStringLiteral("bien.creer"));
    // Compared as raw text, so the order of the keys counts as well. Fields the form left out,
    // such as the description and the rent, are still present as null.
    EXPECT_EQ(dernierPayload(),
              R"({"uuid":"u-1","nom":"Villa des Almadies","type_bien":"villa","adresse":null,"ville":null,)"
              R"("surface_m2":9.5,"nombre_pieces":4,"description":null,"prix_vente":2.5,"loyer_mensuel":null,)"
              R"("proprietaire_uuid":"prop-absent"})");
    // A null "ligne" records that the row did not exist before, so undoing the creation means
    // removing it.
    EXPECT_EQ(derniere().annulation(), QStringLiteral(R"({"multi":[{"table":"biens_locaux","uuid":"u-1","ligne":null}]})"));
    const BienLocal b = lu(uuid);
    EXPECT_EQ(b.nom(), QStringLiteral("Villa des Almadies"));
    EXPECT_EQ(b.adresse(), std::nullopt);
    EXPECT_EQ(b.ville(), std::nullopt);
    EXPECT_EQ(b.surfaceCentiemes(), 950);
    EXPECT_EQ(b.prixVenteMineur(), 250);
    EXPECT_EQ(b.statut(), QStringLiteral("disponible"));
    EXPECT_EQ(b.code(), std::nullopt);
    // The owner is not looked up.
    EXPECT_EQ(b.proprietaireUuid(), QStringLiteral("prop-absent"));
}

TEST_F(Catalogue, unPrixSansDecimalesPartEnUnitesEntieres)
{
    BienSaisie s = saisie();
    s.prixVenteMineur = 250;
    service.creerBien(s);
    // XOF has no decimals, so 250 minor units stay 250 instead of becoming 2.5. The JSON library
    // compares numbers by value, so 250.0 would pass too.
    EXPECT_EQ(Json::parse(dernierPayload())["prix_vente"], 250);
}

TEST_F(Catalogue, laSaisieDUnBienEstControleeDansLOrdreALaCreationCommeALaModification)
{
    // The edit needs an existing row, or bien_introuvable could hide the code under test.
    bienPulle(QStringLiteral("b-1"));
    struct Cas
    {
        const char *nom;
        std::function<void(BienSaisie &)> changer;
        const char *code;
    };
    // The first case breaks both the name and the type, and expects the name's code: that pins the
    // order of the checks. The label "Villa / maison" is refused because the form must carry the
    // key "villa", not the text shown for it.
    const Cas cas[] = {
        {"nom de blancs et type faux", [](BienSaisie &s) { s.nom = QStringLiteral("  "); s.typeBien = QStringLiteral("x"); },
         "nom_bien_requis"},
        {"type inconnu", [](BienSaisie &s) { s.typeBien = QStringLiteral("chateau"); }, "type_bien_invalide"},
        {"type par son libelle", [](BienSaisie &s) { s.typeBien = QStringLiteral("Villa / maison"); },
         "type_bien_invalide"},
        {"prix negatif", [](BienSaisie &s) { s.prixVenteMineur = -1; },
         "montants_negatifs"},
        {"loyer negatif", [](BienSaisie &s) { s.loyerMensuelMineur = -1; },
         "montants_negatifs"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BienSaisie s = saisie();
        c.changer(s);
        verifierRefus([&] { service.creerBien(s); }, c.code);
        // The same faulty form must give the same code on an edit as on a creation, with a status
        // that is itself valid.
        verifierRefus([&] { service.modifierBien(QStringLiteral("b-1"), s, QStringLiteral("disponible")); }, c.code);
    }
}

TEST_F(Catalogue, modifierBienNEnvoieQueCeQuiChangeMaisReecritToutesLesColonnes)
{
    BienSaisie s = saisie();
    s.ville = QStringLiteral("Dakar");
    s.adresse = QStringLiteral("Rue 10");
    const QString uuid = service.creerBien(s);
    const auto operationsAvant = operations().size();

    // The values and the status are those the creation wrote, so there is no difference to send
    // and no operation is queued.
    service.modifierBien(uuid, s, QStringLiteral("disponible"));
    EXPECT_EQ(operations().size(), operationsAvant);

    // A column the pull changed comes back from the form's values.
    base.mettreAJour(base.biensLocaux(), BiensLocauxCompanion{.adresse = QStringLiteral("ancienne")},
                     base.biensLocaux().uuid().egal(uuid));
    // Read after the direct change above, so the snapshot must hold "ancienne" and not the "Rue
    // 10" of the creation.
    const BienLocal avant = lu(uuid);
    // Values are compared and sent once trimmed, so " Thiès " replaces "Dakar" as "Thiès".
    // Clearing the address is a change too, and travels as an explicit null.
    s.ville = QStringLiteral(" Thiès ");
    s.adresse = std::nullopt;
    service.modifierBien(uuid, s, QStringLiteral("indisponible"));
    EXPECT_EQ(derniere().type(), QStringLiteral("bien.modifier"));
    // The name and the type did not change, so they are missing from "champs"; a null there means
    // the field was emptied, not left alone.
    EXPECT_EQ(dernierPayload(), R"({"uuid":"u-1","champs":{"adresse":null,"ville":"Thiès","statut":"indisponible"}})");
    EXPECT_EQ(derniereAnnulation()["multi"][0]["ligne"], avant.toJson());
    const BienLocal apres = lu(uuid);
    EXPECT_EQ(apres.ville(), QStringLiteral("Thiès"));
    EXPECT_EQ(apres.adresse(), std::nullopt);
    EXPECT_EQ(apres.statut(), QStringLiteral("indisponible"));
}

TEST_F(Catalogue, leStatutDUnBienLoueOuVenduNeChangeQueParLaLocationOuLaVente)
{
    bienPulle(QStringLiteral("b-loue"), QStringLiteral("loue"));
    bienPulle(QStringLiteral("b-vendu"), QStringLiteral("vendu"));
    bienPulle(QStringLiteral("b-dispo"));
    const char *const loueOuVendu = "statut_par_contrat";
    // A rented or sold property refuses another status with statut_par_contrat. A free one asked
    // to become "loue" gets statut_invalide instead, since that status comes from a lease.
    verifierRefus([&] { service.modifierBien(QStringLiteral("b-loue"), saisie(), QStringLiteral("indisponible")); },
                  loueOuVendu);
    verifierRefus([&] { service.modifierBien(QStringLiteral("b-vendu"), saisie(), QStringLiteral("disponible")); },
                  loueOuVendu);
    verifierRefus([&] { service.modifierBien(QStringLiteral("b-dispo"), saisie(), QStringLiteral("loue")); },
                  "statut_invalide");
    // Sending back the status the property already has is accepted, so the other fields of a
    // rented property can still be edited.
    service.modifierBien(QStringLiteral("b-loue"), saisie(), QStringLiteral("loue"));
    EXPECT_EQ(lu(QStringLiteral("b-loue")).statut(), QStringLiteral("loue"));
    EXPECT_EQ(lu(QStringLiteral("b-loue")).nom(), QStringLiteral("Villa des Almadies"));
}

TEST_F(Catalogue, modifierUnBienQuiNExistePlusLeDitEtNenCreePasUnNouveau)
{
    verifierRefus([&] { service.modifierBien(QStringLiteral("b-efface"), saisie(), QStringLiteral("disponible")); },
                  "bien_introuvable");
    // An edit that finds no row must not end up inserting one.
    EXPECT_TRUE(base.selectionner(base.biensLocaux()).empty());
}

TEST_F(Catalogue, modifierUnBienQueLAutrePosteSupprimeLeDitSansRienMettreEnFile)
{
    bienPulle(QStringLiteral("b-1"));
    // The deletion starts first. With 0 uuids before the outbox row, the other service tries its
    // edit at the first uuid the deletion asks for, and must find the property gone.
    const std::optional<QString> refus =
        enConcurrence([&] { service.supprimerBien(QStringLiteral("b-1")); },
                      [&](BiensService &autre) { autre.modifierBien(QStringLiteral("b-1"), saisie(), QStringLiteral("disponible")); },
                      0);
    EXPECT_EQ(refus, QStringLiteral("bien_introuvable"));
    EXPECT_TRUE(base.selectionner(base.biensLocaux()).empty());
    // Just the deletion is queued: an edit sent after it would name a property that no longer
    // exists.
    ASSERT_EQ(operations().size(), 1u);
    EXPECT_EQ(derniere().type(), QStringLiteral("bien.supprimer"));
}

TEST_F(Catalogue, supprimerBienEstBloqueParUneVenteNonAnnuleeOuUnBailMemeResilie)
{
    bienPulle(QStringLiteral("b-1"));
    // The advance is 0 because a sale with money paid cannot be cancelled, and this one is
    // cancelled below.
    const QString vente = service.vendre(QStringLiteral("b-1"), QStringLiteral("cli-1"), 1000, 0, std::nullopt);
    const char *const bloque = "bien_lie";
    verifierRefus([&] { service.supprimerBien(QStringLiteral("b-1")); }, bloque);
    service.annulerVente(vente);
    // A reservation and an intervention stay behind.
    service.creerReservation(QStringLiteral("b-1"), QStringLiteral("cli-1"), QDate(2024, 1, 1), QDate(2024, 1, 2), 0,
                             std::nullopt);
    // Read after the cancellation, so the expected snapshot shows the property available again
    // rather than sold.
    const BienLocal avant = lu(QStringLiteral("b-1"));
    service.supprimerBien(QStringLiteral("b-1"));
    EXPECT_FALSE(base.biensLocaux().trouver(QStringLiteral("b-1")));
    EXPECT_EQ(base.selectionner(base.reservationsBiensLocales()).size(), 1u);
    EXPECT_EQ(dernierPayload(), R"({"uuid":"b-1"})");
    EXPECT_EQ(derniereAnnulation()["multi"][0]["ligne"], avant.toJson());

    bienPulle(QStringLiteral("b-2"));
    const QString bail = service.louer({.bienUuid = QStringLiteral("b-2"),
                                        .clientUuid = QStringLiteral("cli-1"),
                                        .debut = QDate(2024, 1, 1),
                                        .loyerMineur = 100});
    service.resilier(bail);
    // A terminated lease still blocks the deletion, whereas the cancelled sale above did not.
    verifierRefus([&] { service.supprimerBien(QStringLiteral("b-2")); }, bloque);
    verifierRefus([&] { service.supprimerBien(QStringLiteral("b-x")); }, "bien_introuvable");
}

TEST_F(Catalogue, vendreMarqueLeBienVenduEtCreeUneVenteEnCoursOuSoldee)
{
    baseEn(QStringLiteral("EUR"));
    bienPulle(QStringLiteral("b-1"));
    bienPulle(QStringLiteral("b-2"));
    const BienLocal avant = lu(QStringLiteral("b-1"));
    // This becomes the sale's uuid, and its first six characters in capitals give the number
    // VB-3F2A9C.
    uuidsPrevus = {QStringLiteral("3f2a9c00-1111-4222-8333-444455556666")};
    // One minute before midnight: the sale must carry the day the clock shows, 2025-02-03.
    app.maintenant = QDateTime(QDate(2025, 2, 3), QTime(23, 59));

    // In euros, 1500000 minor units are 15000.0 in the payload. The blank last argument ends as
    // null.
    const QString vente = service.vendre(QStringLiteral("b-1"), QStringLiteral("cli-1"), 1500000, 0, QStringLiteral(" "));

    EXPECT_EQ(dernierPayload(),
              R"({"uuid":"3f2a9c00-1111-4222-8333-444455556666","bien_uuid":"b-1","client_uuid":"cli-1",)"
              R"("prix_vente":15000.0,"avance":0.0,"date_vente":"2025-02-03","mode_paiement":null,"notes":null})");
    // The order of the entries counts: the property as it was before the sale, then the new sale
    // with a null row.
    const Json attendu = {{"multi",
                           {{{"table", "biens_locaux"}, {"uuid", "b-1"}, {"ligne", avant.toJson()}},
                            {{"table", "ventes_biens_locales"}, {"uuid", vente.toStdString()}, {"ligne", nullptr}}}}};
    EXPECT_EQ(derniereAnnulation(), attendu);
    const VenteBienLocale v = *base.ventesBiensLocales().trouver(vente);
    EXPECT_EQ(v.numero(), QStringLiteral("VB-3F2A9C"));
    EXPECT_EQ(v.statut(), QStringLiteral("en_cours"));
    EXPECT_EQ(v.montantPayeMineur(), 0);
    EXPECT_EQ(lu(QStringLiteral("b-1")).statut(), QStringLiteral("vendu"));

    // An advance of 700 on a price of 700 leaves nothing to pay, so the sale starts as "solde"
    // instead of "en_cours".
    const QString comptant = service.vendre(QStringLiteral("b-2"), QStringLiteral("cli-1"), 700, 700, std::nullopt);
    EXPECT_EQ(base.ventesBiensLocales().trouver(comptant)->statut(), QStringLiteral("solde"));
}

TEST_F(Catalogue, vendreRefuseDansLOrdre)
{
    bienPulle(QStringLiteral("b-1"));
    bienPulle(QStringLiteral("b-loue"), QStringLiteral("loue"));
    struct Cas
    {
        const char *nom;
        QString bien;
        QString client;
        qint64 prix;
        qint64 avance;
        const char *code;
    };
    // Each of the first four cases keeps the later inputs wrong as well, so the code received
    // shows which check comes first. An unknown property, for example, wins over an unknown
    // customer, a zero price and an advance of -1. The last two cases frame the advance for a
    // price of 100: -1 and 101 are both out.
    const Cas cas[] = {
        {"bien inconnu", QStringLiteral("b-x"), QStringLiteral("cli-x"), 0, -1, "bien_introuvable"},
        {"bien loue", QStringLiteral("b-loue"), QStringLiteral("cli-x"), 0, -1,
         "bien_non_vendable"},
        {"client inconnu", QStringLiteral("b-1"), QStringLiteral("cli-x"), 0, -1, "client_requis"},
        {"prix nul", QStringLiteral("b-1"), QStringLiteral("cli-1"), 0, -1, "prix_requis"},
        {"avance negative", QStringLiteral("b-1"), QStringLiteral("cli-1"), 100, -1,
         "avance_invalide"},
        {"avance au-dela du prix", QStringLiteral("b-1"), QStringLiteral("cli-1"), 100, 101,
         "avance_invalide"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.vendre(c.bien, c.client, c.prix, c.avance, std::nullopt); }, c.code);
    }
}

TEST_F(Catalogue, payerVenteJusquAuResteExactSoldeLaVenteEtPasUnCentimeDePlus)
{
    bienPulle(QStringLiteral("b-1"));
    // The advance of 300 counts as paid, so 700 is left: 701 is refused, 700 is accepted and
    // closes the sale.
    const QString vente = service.vendre(QStringLiteral("b-1"), QStringLiteral("cli-1"), 1000, 300, std::nullopt);
    const char *const depasse = "montant_depasse_reste";
    verifierRefus([&] { service.payerVente(vente, 0); }, "montant_requis");
    verifierRefus([&] { service.payerVente(vente, 701); }, depasse);
    service.payerVente(vente, 700);
    // The amount is written as 700.0 even in a currency without decimals; the raw comparison
    // depends on it.
    EXPECT_EQ(dernierPayload(), R"({"uuid":")" + vente.toStdString() + R"(","montant":700.0})");
    const VenteBienLocale v = *base.ventesBiensLocales().trouver(vente);
    EXPECT_EQ(v.montantPayeMineur(), 1000);
    EXPECT_EQ(v.statut(), QStringLiteral("solde"));
    // One unit would also exceed the remaining 0, so this code shows that a settled sale is
    // refused before the amount is compared.
    verifierRefus([&] { service.payerVente(vente, 1); }, "vente_close");
    verifierRefus([&] { service.payerVente(QStringLiteral("v-x"), 1); }, "vente_introuvable");
}

TEST_F(Catalogue, deuxPaiementsDuResteDUneVenteEnMemeTempsNEnEncaissentQuUn)
{
    bienPulle(QStringLiteral("b-1"));
    const QString vente = service.vendre(QStringLiteral("b-1"), QStringLiteral("cli-1"), 1000, 0, std::nullopt);
    // Each payment of 600 fits the price of 1000 on its own, but together they make 1200. The
    // second must be judged against the 400 left by the first, not against the balance from before
    // it.
    const std::optional<QString> refus = enConcurrence(
        [&] { service.payerVente(vente, 600); }, [&](BiensService &autre) { autre.payerVente(vente, 600); }, 0);
    EXPECT_EQ(refus, QStringLiteral("montant_depasse_reste"));
    EXPECT_EQ(base.ventesBiensLocales().trouver(vente)->montantPayeMineur(), 600);
}

TEST_F(Catalogue, annulerVenteRemetLeBienDisponibleSeulementSIlEstEncoreVendu)
{
    bienPulle(QStringLiteral("b-1"));
    bienPulle(QStringLiteral("b-2"));
    const QString vente = service.vendre(QStringLiteral("b-1"), QStringLiteral("cli-1"), 1000, 0, std::nullopt);
    // Both rows are read before the cancellation, since the snapshot must hold their earlier
    // state: the sale in progress and the property sold.
    const VenteBienLocale venteAvant = *base.ventesBiensLocales().trouver(vente);
    const BienLocal bienAvant = lu(QStringLiteral("b-1"));
    service.annulerVente(vente);
    EXPECT_EQ(lu(QStringLiteral("b-1")).statut(), QStringLiteral("disponible"));
    EXPECT_EQ(base.ventesBiensLocales().trouver(vente)->statut(), QStringLiteral("annulee"));
    // The sale comes first here and the property second, the reverse of the order vendre records.
    const Json attendu = {{"multi",
                           {{{"table", "ventes_biens_locales"}, {"uuid", vente.toStdString()}, {"ligne", venteAvant.toJson()}},
                            {{"table", "biens_locaux"}, {"uuid", "b-1"}, {"ligne", bienAvant.toJson()}}}}};
    EXPECT_EQ(derniereAnnulation(), attendu);
    verifierRefus([&] { service.annulerVente(vente); }, "vente_deja_annulee");

    const QString change = service.vendre(QStringLiteral("b-2"), QStringLiteral("cli-1"), 1000, 0, std::nullopt);
    // Changes the status behind the sale's back. Cancelling frees a property that is still
    // "vendu"; here it must leave "indisponible" in place rather than overwrite it.
    base.mettreAJour(base.biensLocaux(), BiensLocauxCompanion{.statut = QStringLiteral("indisponible")},
                     base.biensLocaux().uuid().egal(QStringLiteral("b-2")));
    service.annulerVente(change);
    EXPECT_EQ(lu(QStringLiteral("b-2")).statut(), QStringLiteral("indisponible"));

    bienPulle(QStringLiteral("b-3"));
    // An advance of a single unit is enough to make the sale impossible to cancel.
    const QString avecAvance = service.vendre(QStringLiteral("b-3"), QStringLiteral("cli-1"), 1000, 1, std::nullopt);
    verifierRefus([&] { service.annulerVente(avecAvance); },
                  "vente_payee");
}

TEST_F(Catalogue, uneVenteRefuseeParLeServeurEstDefaiteDeSonInstantane)
{
    bienPulle(QStringLiteral("b-1"));
    // Taken after the property is in place and before the sale, so the final comparison covers
    // both rows the sale touched.
    const std::string avant = contenu();
    service.vendre(QStringLiteral("b-1"), QStringLiteral("cli-1"), 1000, 0, std::nullopt);
    // Puts the property back to its earlier row and removes the sale, whose recorded row is null.
    base.transaction([&] { RestaurationAnnulation(base).restaurer(*derniere().annulation()); });
    // Restoring leaves the operation itself in the outbox. It has to go separately, because
    // contenu() counts the outbox rows.
    base.supprimer(base.outboxOps(), base.outboxOps().opUuid().egal(derniere().opUuid()));
    EXPECT_EQ(contenu(), avant);
}
