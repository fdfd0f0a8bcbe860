/*
 * Tests the lease tab, the lease form, the lease page and the printed schedule against a seeded
 * local database. A case writes its rows with bail and echeance, or lets the service create the
 * lease and its instalments through louer, then opens the page and reads its labels by object
 * name. Saving is checked through the queued payloads and the local rows. Due dates that decide
 * whether an instalment is late are counted from the session's day, so the expected states don't
 * age.
 */
#include "tests/ui/biens/ecran_contrats.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "tests/support/attendre_que.h"
#include "tests/support/outils_pdf.h"
#include "ui/biens/echeancier_location.h"
#include "ui/biens/location_bien_page.h"
#include "ui/biens/location_form_page.h"
#include "ui/commun/ligne_compte.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The narrow no-break space that the expected amounts have between thousands and before the
// currency.
const QString espace = QString(QChar(0x202F));

QString fcfa(const char *chiffres)
{
    // Only the spaces among the digits are replaced. "115 000" becomes 115, a narrow space, 000, a
    // narrow space and "F CFA", whose own space stays an ordinary one.
    return QString::fromUtf8(chiffres).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

// The day as the pages write it, unlike the ISO dates stored in the rows.
QString jour(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

struct EcranLocations : EcranContrats
{
    using EcranContrats::EcranContrats;

    // The rent is fixed at 100000, so a lease given charges of 15000 comes to 115000 a month. Its
    // instalments are not created here; echeance adds them one by one.
    void bail(const char *uuid, const char *bien, const char *client, const char *debut, LocationsBiensLocalesCompanion autres)
    {
        db().inserer(db().locationsBiensLocales(),
                     LocationsBiensLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(bien),
                                                            QString::fromUtf8(client), QString::fromUtf8(debut), 100000,
                                                            std::move(autres)));
    }
    void echeance(const char *uuid, int numero, const QDate &date, qint64 montant, qint64 paye)
    {
        // Belongs to lease l-1 whatever the test, so that lease must be the one opened. The status
        // follows from the amounts: 115000 paid out of 115000 is "paye", 15000 out of 115000 is
        // still "a_payer".
        db().inserer(db().echeancesLoyerLocales(),
                     EcheancesLoyerLocalesCompanion::insert(
                         QString::fromUtf8(uuid), QStringLiteral("l-1"), numero, BiensService::dateIso(date), montant,
                         {.montantPayeMineur = paye,
                          .statut = paye >= montant ? QStringLiteral("paye") : QStringLiteral("a_payer")}));
    }
    void ouvrirForm(const char *bien) { empiler(new LocationFormPage(banc.controleur(), QString::fromUtf8(bien))); }
    void ouvrirLocation(const QString &uuid) { empiler(new LocationBienPage(banc.controleur(), uuid)); }
    std::vector<LigneCompte *> echeances() const
    {
        // Read from the widgets at each call, so that a wait sees the rows as they are now and not
        // those of an earlier build.
        const auto trouvees = sommet()->findChildren<LigneCompte *>(QStringLiteral("echeance"));
        return {trouvees.begin(), trouvees.end()};
    }
    void choisirDate(const char *bouton, const char *dialogueNom, const QDate &date)
    {
        appuyer(bouton);
        QDialog *choix = nullptr;
        ASSERT_TRUE(attendreQue([&] { return (choix = dialogue(dialogueNom)) != nullptr; }, "le calendrier"));
        // The date is set on the calendar itself and the dialog accepted, which spares clicks on a
        // month view whose layout depends on the date.
        choix->findChild<QCalendarWidget *>()->setSelectedDate(date);
        choix->accept();
    }
};

} // namespace

TEST(BiensPage, lesLocationsSeListentDuDebutLePlusRecentAvecLeurLoyerChargesComprises)
{
    EcranLocations ecran;
    // Tab 2 holds the leases. It is opened without a row for its empty text; the rows come after,
    // and a second page is then pushed over this one.
    ecran.ouvrirBiens(2);
    EXPECT_EQ(ecran.texteVideOnglet(), QStringLiteral("Aucune location. Ouvrez un bien disponible pour le louer."));

    ecran.client("c-1", "Awa");
    ecran.bien("b-1", "Studio Marcory");
    // The charges add to the rent of 100000 set by bail, hence the 115 000 a month expected below.
    ecran.bail("l-1", "b-1", "c-1", "2026-02-01",
               {.numeroContrat = QStringLiteral("LOC-AAA111"), .chargesMineur = 15000, .statut = QStringLiteral("en_cours")});
    // Neither the property nor the customer of this lease has a row, so the line falls back on
    // "Bien" and "Client". It starts eight months before the other and comes second.
    ecran.bail("l-2", "b-gone", "c-gone", "2025-06-01",
               {.numeroContrat = QStringLiteral("LOC-BBB222"), .statut = QStringLiteral("resiliee")});
    ecran.ouvrirBiens(2);
    const std::vector<LigneCompte *> lignes = ecran.lignesOnglet();
    // Fatal, since the lines below index into the list.
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("LOC-AAA111  -  Studio Marcory"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("Awa  -  depuis 01/02/2026"));
    EXPECT_EQ(lignes[0]->findChild<QLabel *>(QStringLiteral("montant"))->text(), fcfa("115 000") + QStringLiteral("/mois"));
    EXPECT_EQ(lignes[0]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QStringLiteral("En cours"));
    EXPECT_EQ(EcranReferentiels::titre(lignes[1]), QStringLiteral("LOC-BBB222  -  Bien"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("Client  -  depuis 01/06/2025"));
    EXPECT_EQ(lignes[1]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QStringLiteral("Résiliée"));
    EcranReferentiels::cliquer(lignes[1]);
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<LocationBienPage>() != nullptr; }, "la location ouverte"));
}

TEST(LocationFormPage, leFormulaireSOuvreSurAujourdhuiSansFinEtCreeUneLocationDUnMois)
{
    EcranLocations ecran;
    ecran.client("c-1", "Awa");
    // The monthly rent of the property is what the form proposes. The due day is not given here,
    // and the form proposes 5.
    ecran.bien("b-1", "Studio Marcory", {.loyerMensuelMineur = 150000});
    ecran.ouvrirForm("b-1");
    // Taken from the session's clock, as the dates expected from the form must be counted from the
    // same day.
    const QDate aujourdhui = ecran.aujourdhui();
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Louer Studio Marcory"));
    EXPECT_EQ(ecran.champ("loyer")->champ()->text(), QStringLiteral("150000"));
    EXPECT_EQ(ecran.champ("jour")->champ()->text(), QStringLiteral("5"));
    EXPECT_EQ(ecran.texte("debut"), QStringLiteral("Début : ") + jour(aujourdhui));
    EXPECT_EQ(ecran.texte("fin"), QStringLiteral("Fin : ouverte (12 échéances, renouvelable)"));
    // With no end there is nothing to clear. isHidden looks at the button's own state, whatever
    // its parents show.
    EXPECT_TRUE(ecran.trouver<QToolButton>(QStringLiteral("effacerFin"))->isHidden());
    // No driver list for what is not a vehicle.
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("chauffeur")), nullptr);

    // An end is set and then cleared to see the label return to its open wording, before the end
    // that is saved is chosen.
    ecran.choisirDate("choisirFin", "choixFin", aujourdhui.addMonths(2));
    EXPECT_EQ(ecran.texte("fin"), QStringLiteral("Fin : ") + jour(aujourdhui.addMonths(2)));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("effacerFin")));
    EXPECT_EQ(ecran.texte("fin"), QStringLiteral("Fin : ouverte (12 échéances, renouvelable)"));
    // The end on the start's day: one instalment.
    ecran.choisirDate("choisirFin", "choixFin", aujourdhui);

    ecran.choisirClient("locataire", QStringLiteral("Awa"));
    ecran.appuyer("enregistrer");
    // The form no longer being the route on top is the sign that it accepted the input and closed.
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<LocationFormPage>() == nullptr; }, "le formulaire fermé"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Location enregistrée."));
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    // Start and end carry the same day, in ISO form and not as the labels show it.
    EXPECT_EQ(payloads[0]["date_debut"], BiensService::dateIso(aujourdhui).toStdString());
    EXPECT_EQ(payloads[0]["date_fin"], BiensService::dateIso(aujourdhui).toStdString());
    // The charges and the deposit were not filled in. They are sent as zero and not left out.
    EXPECT_EQ(payloads[0]["charges_mensuelles"], 0.0);
    EXPECT_EQ(payloads[0]["depot_garantie_montant"], 0.0);
    // A lease that ends on the day it starts has one instalment, against the 12 announced for an
    // open end.
    EXPECT_EQ(ecran.db().selectionner(ecran.db().echeancesLoyerLocales()).size(), 1u);
}

TEST(LocationFormPage, uneSaisieFausseEstRefuseeSansRienEnvoyer)
{
    struct Cas
    {
        const char *nom;
        const char *loyer;
        const char *charges;
        const char *jour;
        bool locataire;
        const char *message;
        // The field the message is under; none: on the red bar.
        const char *sous = nullptr;
    };
    const char *loyer = "Loyer invalide.";
    const char *charges = "Charges invalides.";
    const char *jour = "Jour d'échéance invalide.";
    // Text that is not a finite number is refused under its field, and so are negative charges. A
    // missing tenant, a rent of 0 and a day outside 1 to 28 are refused on the red bar, so sous
    // stays null for them. The row named "jour vide" holds a space, which the form must still
    // treat as no day.
    const Cas cas[] = {
        {"loyer vide", "", "", "5", true, loyer, "loyer"},
        {"loyer nan", "nan", "", "5", true, loyer, "loyer"},
        {"charges infinies", "1000", "inf", "5", true, charges, "charges"},
        {"charges -inf", "1000", "-inf", "5", true, charges, "charges"},
        {"jour en lettres", "1000", "", "cinq", true, jour, "jour"},
        {"jour vide", "1000", "", " ", true, jour, "jour"},
        {"sans locataire", "1000", "", "5", false, "Choisissez le locataire."},
        {"loyer nul", "0", "", "5", true, "Saisissez le loyer mensuel."},
        {"charges négatives", "1000", "-10", "5", true, charges, "charges"},
        {"jour 0", "1000", "", "0", true, "Le jour d'échéance doit être compris entre 1 et 28."},
        {"jour 31", "1000", "", "31", true, "Le jour d'échéance doit être compris entre 1 et 28."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case, so that no queued operation, field error or red bar of the
        // case before can satisfy a check.
        EcranLocations ecran;
        ecran.client("c-1", "Awa");
        ecran.bien("b-1", "Studio Marcory");
        ecran.ouvrirForm("b-1");
        // The property has no rent, and the field is then empty and does not show 0.
        EXPECT_EQ(ecran.champ("loyer")->champ()->text(), QString());
        // The tenant is left out only where its absence is the error, so that every other case has
        // one fault and one message.
        if (c.locataire)
            ecran.choisirClient("locataire", QStringLiteral("Awa"));
        EcranBiens::remplacer(ecran.champ("loyer"), QString::fromUtf8(c.loyer));
        EcranBiens::remplacer(ecran.champ("charges"), QString::fromUtf8(c.charges));
        EcranBiens::remplacer(ecran.champ("jour"), QString::fromUtf8(c.jour));
        ecran.appuyer("enregistrer");
        // The error under a field must be there once the click returns, whereas the bar is waited
        // for.
        if (c.sous) {
            EXPECT_EQ(ecran.champ(c.sous)->erreur(), QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
            EXPECT_EQ(ecran.texteSnack(), QString::fromUtf8(c.message));
        }
        // A refusal queues nothing, which would otherwise be sent as a valid lease.
        EXPECT_TRUE(ecran.operations().empty());
        ASSERT_NE(ecran.haut<LocationFormPage>(), nullptr);
        // The form stays open with the typed text as it was, even when that text is a lone space
        // or letters.
        EXPECT_EQ(ecran.champ("jour")->champ()->text(), QString::fromUtf8(c.jour));
    }
}

TEST(LocationFormPage, laFinAvantLeDebutEstRefuseeEtLeChauffeurNeSeProposeQuePourUnVehicule)
{
    EcranLocations ecran;
    ecran.client("c-1", "Awa");
    // The type is what makes the form show its driver list; the lease test on a property without
    // it expects none.
    ecran.bien("b-1", "Hilux", {.typeBien = QStringLiteral("vehicule")});
    // Yao goes in before Adama, so the order expected in the list cannot come from the order of
    // insertion. Bakary is inactive and must not appear, which leaves two drivers and the entry
    // for none.
    ecran.db().inserer(ecran.db().chauffeursLocaux(),
                       ChauffeursLocauxCompanion::insert(QStringLiteral("ch-2"), QStringLiteral("Yao")));
    ecran.db().inserer(ecran.db().chauffeursLocaux(),
                       ChauffeursLocauxCompanion::insert(QStringLiteral("ch-1"), QStringLiteral("Adama")));
    ecran.db().inserer(ecran.db().chauffeursLocaux(),
                       ChauffeursLocauxCompanion::insert(QStringLiteral("ch-3"), QStringLiteral("Bakary"), {.actif = false}));
    ecran.ouvrirForm("b-1");
    auto *chauffeurs = ecran.trouver<QComboBox>(QStringLiteral("chauffeur"));
    // Fatal, because the pointer is used here and again after the first refusal.
    ASSERT_NE(chauffeurs, nullptr);
    ASSERT_EQ(chauffeurs->count(), 3);
    EXPECT_EQ(chauffeurs->itemText(0), QStringLiteral("Sans chauffeur"));
    EXPECT_EQ(chauffeurs->itemText(1), QStringLiteral("Adama"));
    EXPECT_EQ(chauffeurs->itemText(2), QStringLiteral("Yao"));

    ecran.choisirClient("locataire", QStringLiteral("Awa"));
    EcranBiens::remplacer(ecran.champ("loyer"), QStringLiteral("1000"));
    // The start is left at today, so yesterday is the nearest end that precedes it.
    ecran.choisirDate("choisirFin", "choixFin", ecran.aujourdhui().addDays(-1));
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("La date de fin précède la date de début."));
    EXPECT_TRUE(ecran.operations().empty());

    // The same form is corrected and saved, which shows that a refusal does not block a later
    // attempt.
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("effacerFin")));
    // Entry 0 is for no driver and 1 is Adama, so 2 is Yao, whose uuid is ch-2.
    chauffeurs->setCurrentIndex(2);
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<LocationFormPage>() == nullptr; }, "le formulaire fermé"));
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0]["chauffeur_uuid"], "ch-2");
    // An open end leaves the key out of the payload altogether.
    EXPECT_FALSE(payloads[0].contains("date_fin"));
}

TEST(LocationBienPage, chaqueEcheanceMontreSonEtatEtSEncaisseDeSonReste)
{
    EcranLocations ecran;
    ecran.client("c-1", "Awa");
    ecran.bien("b-1", "Studio Marcory");
    // These dates only feed the period label. The instalments below are dated from today and need
    // not fit between them.
    ecran.bail("l-1", "b-1", "c-1", "2026-01-10",
               {.numeroContrat = QStringLiteral("LOC-AAA111"), .dateFin = QStringLiteral("2026-12-05"),
                .chargesMineur = 15000, .depotMineur = 200000, .jourEcheance = 5, .statut = QStringLiteral("en_cours")});
    const QDate aujourdhui = ecran.aujourdhui();
    // One instalment for each state: paid in full, one day late, due today, and paid in part
    // before its date, where 115000 less 15000 leaves 100000.
    ecran.echeance("e-1", 1, aujourdhui.addDays(-40), 115000, 115000);
    ecran.echeance("e-2", 2, aujourdhui.addDays(-1), 115000, 0);
    ecran.echeance("e-3", 3, aujourdhui, 115000, 0);
    ecran.echeance("e-4", 4, aujourdhui.addMonths(1), 115000, 15000);
    ecran.ouvrirLocation(QStringLiteral("l-1"));
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("LOC-AAA111"));
    EXPECT_EQ(ecran.texte("nom"), QStringLiteral("Studio Marcory"));
    EXPECT_EQ(ecran.texte("locataire"), QStringLiteral("Locataire : Awa"));
    EXPECT_EQ(ecran.texte("periode"), QStringLiteral("Du 10/01/2026 au 05/12/2026  -  échéance le 5"));
    EXPECT_EQ(ecran.texte("montants"), QStringLiteral("Loyer ") + fcfa("100 000") + QStringLiteral(" + charges ")
                                           + fcfa("15 000") + QStringLiteral("  -  dépôt ") + fcfa("200 000"));
    // The termination label exists only on a lease that has been ended, so a running one must not
    // have it.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("resiliation")), nullptr);

    struct Attendu
    {
        QDate date;
        icones::Forme forme;
        QString detail;
        bool encaisser;
    };
    const Attendu attendus[] = {
        {aujourdhui.addDays(-40), icones::Forme::succes, QStringLiteral("Payé"), false},
        {aujourdhui.addDays(-1), icones::Forme::erreur, QStringLiteral("À payer"), true},
        // Due today is not late yet.
        {aujourdhui, icones::Forme::horloge, QStringLiteral("À payer"), true},
        {aujourdhui.addMonths(1), icones::Forme::horloge, QStringLiteral("Reste ") + fcfa("100 000"), true},
    };
    std::vector<LigneCompte *> lignes = ecran.echeances();
    ASSERT_EQ(lignes.size(), 4u);
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(EcranReferentiels::titre(lignes[i]), jour(attendus[i].date) + QStringLiteral("  -  ") + fcfa("115 000"));
        // The icon is compared through the row's "forme" property, which holds the enumerator as
        // an integer.
        EXPECT_EQ(lignes[i]->property("forme").toInt(), static_cast<int>(attendus[i].forme));
        EXPECT_EQ(EcranReferentiels::sousTitre(lignes[i]), attendus[i].detail);
        // The button depends on what remains to be paid and not on the date: late, due today and
        // future instalments have it, the paid one does not.
        EXPECT_EQ(EcranReferentiels::controle<QPushButton>(lignes[i], "encaisser") != nullptr, attendus[i].encaisser);
    }
    // The partly paid instalment is the one collected, so that the amount proposed must be the
    // remaining 100000 and not the full 115000. Paying exactly that settles it.
    EcranReferentiels::cliquer(EcranReferentiels::controle<QPushButton>(lignes[3], "encaisser"));
    EXPECT_EQ(ecran.saisirMontant(QStringLiteral("100000")), QStringLiteral("100000"));
    EXPECT_TRUE(attendreQue([&] { return EcranReferentiels::sousTitre(ecran.echeances()[3]) == QStringLiteral("Payé"); },
                            "l'échéance payée"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Loyer encaissé."));

    // No row has this uuid. The page opens all the same and shows its empty text, which also ends
    // the wait in corps.
    ecran.ouvrirLocation(QStringLiteral("l-absente"));
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Location introuvable."));
}

TEST(LocationBienPage, lesBoutonsSuiventLesDroitsEtLaResiliationGardeLesEcheancesAEncaisser)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool encaisser;
        bool resilier;
    };
    // One right at a time. Either the payment or the lease right is enough to collect, while
    // termination needs its own right and does not bring collection with it.
    const Cas cas[] = {
        {"les paiements", {droits::immobilier_paiements_manage}, true, false},
        {"les locations", {droits::immobilier_locations_manage}, true, false},
        {"la résiliation", {droits::immobilier_locations_resilier}, false, true},
        {"la consultation", {droits::immobilier_biens_view}, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The lease has no number and customer c-1 has no row, so the page falls back on
        // "Location" and "Client".
        EcranLocations ecran(c.droits);
        ecran.bien("b-1", "Studio Marcory");
        ecran.bail("l-1", "b-1", "c-1", "2026-01-10", {.statut = QStringLiteral("en_cours")});
        // Unpaid, so that only the rights can decide whether the collect button is there.
        ecran.echeance("e-1", 1, ecran.aujourdhui(), 100000, 0);
        ecran.ouvrirLocation(QStringLiteral("l-1"));
        EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Location"));
        EXPECT_EQ(ecran.texte("locataire"), QStringLiteral("Locataire : Client"));
        EXPECT_EQ(ecran.bouton("encaisser") != nullptr, c.encaisser);
        EXPECT_EQ(ecran.bouton("resilier") != nullptr, c.resilier);
    }

    // The second part runs with the default rights, which include both collection and termination.
    EcranLocations ecran;
    ecran.client("c-1", "Awa");
    ecran.bien("b-1", "Studio Marcory");
    const QDate aujourdhui = ecran.aujourdhui();
    // Started a month ago so that something is already due, and without an end, which gives twelve
    // instalments.
    const QString uuid = ecran.service().louer({.bienUuid = QStringLiteral("b-1"),
                                                .clientUuid = QStringLiteral("c-1"),
                                                .debut = aujourdhui.addMonths(-1),
                                                .loyerMineur = 100000});
    ecran.ouvrirLocation(uuid);
    // Charges of zero are still written out, but a lease without a deposit has no deposit part.
    EXPECT_EQ(ecran.texte("montants"), QStringLiteral("Loyer ") + fcfa("100 000") + QStringLiteral(" + charges ") + fcfa("0"));
    // The word that introduces the end date must be missing when the lease has none.
    EXPECT_EQ(ecran.texte("periode").contains(QStringLiteral(" au ")), false);
    ASSERT_EQ(ecran.echeances().size(), 12u);
    ecran.appuyer("resilier");
    // Termination asks for confirmation first; this accepts it.
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.trouver<QLabel>(QStringLiteral("resiliation")) != nullptr; },
                            "la location résiliée"));
    EXPECT_EQ(ecran.texte("resiliation"), QStringLiteral("Résiliée le ") + jour(aujourdhui));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Location résiliée."));
    EXPECT_EQ(ecran.bouton("resilier"), nullptr);
    // What fell due by today stays, unpaid, and can still be collected.
    const std::vector<LigneCompte *> restantes = ecran.echeances();
    // At least one instalment was due and at least one was still to come, so the number left lies
    // between 1 and 11. The exact count depends on the dates and is not checked.
    ASSERT_FALSE(restantes.empty());
    EXPECT_LT(restantes.size(), 12u);
    for (LigneCompte *ligne : restantes)
        EXPECT_NE(EcranReferentiels::controle<QPushButton>(ligne, "encaisser"), nullptr);
    // Ending the lease frees the property, the only one in this test.
    EXPECT_EQ(ecran.biens()[0].statut(), QStringLiteral("disponible"));
}

TEST(EcheancierLocation, lEcheancierImprimeListeChaqueEcheanceAvecSesTotaux)
{
    EcranLocations ecran;
    ecran.client("c-1", "Awa Koné");
    ecran.bien("b-1", "Studio Marcory");
    // The first instalment falls on the start day, 20 January, and the next ones on the 28th of
    // February, March and April. The end on 30 April leaves no room for a fifth. Each is 100000
    // plus 15000.
    const QString uuid = ecran.service().louer({.bienUuid = QStringLiteral("b-1"),
                                                .clientUuid = QStringLiteral("c-1"),
                                                .debut = QDate(2026, 1, 20),
                                                .fin = QDate(2026, 4, 30),
                                                .loyerMineur = 100000,
                                                .chargesMineur = 15000,
                                                .jourEcheance = 28});
    // Sorted by number, so that the first two entries are the first two instalments whatever the
    // order of the rows.
    const auto echeances = ecran.db().selectionner(ecran.db().echeancesLoyerLocales(),
                                                   {.ordre = {ecran.db().echeancesLoyerLocales().numeroEcheance().croissant()}});
    ASSERT_EQ(echeances.size(), 4u);
    // One instalment is paid in full and the next in part, 130000 together. Out of 4 times 115000,
    // or 460000, this leaves the 330000 expected in the print.
    ecran.service().payerEcheance(echeances[0].uuid(), 115000);
    ecran.service().payerEcheance(echeances[1].uuid(), 15000);
    // Opened after the payments, so that the page has them when the schedule is taken from it.
    ecran.ouvrirLocation(uuid);
    auto *page = ecran.haut<LocationBienPage>();
    ASSERT_NE(page, nullptr);
    const DocumentSimple document = page->echeancier();
    EXPECT_EQ(document.titre, QStringLiteral("Échéancier de loyer"));
    const QByteArray pdf = document.enPdf();
    // Compatibility normalisation turns no-break spaces into plain ones and ligatures into
    // letters, so that text extracted from the PDF compares with ordinary strings.
    const QString texte = outils_pdf::texte(pdf).normalized(QString::NormalizationForm_KC);
    for (const QString &attendu :
         {QStringLiteral("Studio Marcory"), QStringLiteral("Awa Koné"), QStringLiteral("Période : Du 20/01/2026 au 30/04/2026"),
          QStringLiteral("20/01/2026"), QStringLiteral("28/02/2026"), QStringLiteral("28/03/2026"),
          QStringLiteral("28/04/2026")}) {
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString();
    }
    // The pattern takes any white space between the digit groups, so the amount still matches if
    // the extraction puts a line break there.
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("Total des échéances : 460\\s000\\sF CFA"))));
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("Reste à payer : 330\\s000\\sF CFA"))));
    // Rendering must give a single file, and one with something in it.
    const QStringList rendus = outils_pdf::rendre(pdf, QStringLiteral("echeancier-location"));
    ASSERT_EQ(rendus.size(), 1);
    EXPECT_GT(QFileInfo(rendus[0]).size(), 0);
}
