/*
 * Exercises property reservations and drivers from the list pages to the forms, checking the line
 * texts, the action menus, the refusals and what a successful save stores or queues. Tests seed
 * rows directly in the database where they need a given status or a malformed date, and go through
 * the forms where the rules themselves are under test. Dates have two forms here: day/month/year
 * on screen and ISO text in rows and payloads. Which actions appear depends on both the
 * reservation's status and the user's rights, so the fixture takes its rights as a parameter.
 */
#include "tests/ui/biens/ecran_contrats.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/chauffeur_form_page.h"
#include "ui/biens/chauffeurs_page.h"
#include "ui/biens/reservation_bien_form_page.h"
#include "ui/biens/reservations_biens_page.h"
#include "ui/commun/ligne_compte.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// U+202F, the thousands separator expected inside a displayed deposit such as 50 000.
const QString espace = QString(QChar(0x202F));

// The form dates take on screen; stored and sent values are compared with BiensService::dateIso
// instead.
QString jour(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// A contract screen with the reservation and driver rights by default, plus helpers that seed rows
// and operate the menus, calendars and combo boxes of these pages.
struct EcranReservations : EcranContrats
{
    static const QStringList droitsReservations;

    explicit EcranReservations(const QStringList &droits = droitsReservations)
        : EcranContrats(droits)
    {
    }

    // Takes both dates as plain text and writes them unchecked, which lets a test store an end
    // that is no date at all. Nothing verifies that the property and client exist either, so a
    // reservation can point at missing ones.
    void reservation(const char *uuid, const char *bien, const char *client, const char *debut, const char *fin,
                     const char *statut, qint64 acompte = 0)
    {
        db().inserer(db().reservationsBiensLocales(),
                     ReservationsBiensLocalesCompanion::insert(
                         QString::fromUtf8(uuid), QString::fromUtf8(bien), QString::fromUtf8(client),
                         QString::fromUtf8(debut), QString::fromUtf8(fin),
                         {.acompteMineur = acompte, .statut = QString::fromUtf8(statut)}));
    }
    void chauffeur(const char *uuid, const char *nom, ChauffeursLocauxCompanion autres = {})
    {
        db().inserer(db().chauffeursLocaux(),
                     ChauffeursLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
    }
    // The entries of a line's action menu, in order.
    static QStringList actions(LigneCompte *ligne)
    {
        auto *bouton = controle<QToolButton>(ligne, "actions");
        QStringList libelles;
        // A line without an action button gives an empty list, so "no action allowed" compares
        // like any other case.
        if (bouton) {
            for (QAction *action : bouton->menu()->actions())
                libelles << action->text();
        }
        return libelles;
    }
    // Triggers the action by its object name, not by its label. The line must have the menu and
    // the action, as neither pointer is checked: call it after actions() has shown the entry.
    static void declencher(LigneCompte *ligne, const char *nom)
    {
        controle<QToolButton>(ligne, "actions")->menu()->findChild<QAction *>(QString::fromUtf8(nom))->trigger();
    }
    // Opens the calendar with the given button, sets the date and accepts. The date must be set
    // before accept(), which closes the dialog. A failed wait leaves this helper but not the
    // calling test, which goes on with the date unchanged.
    void choisirDate(const char *bouton, const char *nom, const QDate &date)
    {
        appuyer(bouton);
        QDialog *choix = nullptr;
        ASSERT_TRUE(attendreQue([&] { return (choix = dialogue(nom)) != nullptr; }, "le calendrier"));
        choix->findChild<QCalendarWidget *>()->setSelectedDate(date);
        choix->accept();
    }
    // Selects by visible text, as a user would. findText gives -1 for a text that is not offered,
    // and the assertion then prints the one that was missing.
    void choisir(const char *liste, const QString &texte)
    {
        auto *choix = trouver<QComboBox>(QString::fromUtf8(liste));
        ASSERT_NE(choix, nullptr);
        const int index = choix->findText(texte);
        ASSERT_GE(index, 0) << texte.toStdString();
        choix->setCurrentIndex(index);
    }
};

// Defined outside the class because a static member that is not inline cannot be initialised in
// it. It holds both sides of the reservation workflow, making and validating, so one user can go
// through all of it.
const QStringList EcranReservations::droitsReservations = {
    droits::immobilier_biens_view,           droits::immobilier_biens_manage,
    droits::immobilier_reservations_manage,  droits::immobilier_reservations_valider,
    droits::immobilier_reservations_annuler, droits::immobilier_chauffeurs_manage,
    droits::immobilier_chauffeurs_supprimer, droits::immobilier_locations_manage};

} // namespace

TEST(ReservationsBiensPage, lesReservationsSeListentParDebutAvecLeursActionsSelonStatutEtDroits)
{
    EcranReservations ecran;
    ecran.ouvrirListe(new ReservationsBiensPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.texte("ecranVide"),
              QStringLiteral("Aucune réservation. Réservez un bien sur une période ; un responsable la valide."));

    ecran.client("c-1", "Awa");
    ecran.bien("b-1", "Villa Assinie");
    // Inserted out of order: r-1 starts on 10 April, r-2 on 1 May and r-3 on 1 June, so they must
    // show as r-1, r-2, r-3.
    ecran.reservation("r-2", "b-1", "c-1", "2026-05-01", "2026-05-03", "validee", 50000);
    ecran.reservation("r-1", "b-1", "c-1", "2026-04-10", "2026-04-10", "en_attente");
    ecran.reservation("r-3", "b-gone", "c-gone", "2026-06-01", "pas une date", "annulee");
    EXPECT_TRUE(attendreQue([&] { return ecran.lignes().size() == 3; }, "la liste suivie"));
    const auto lignes = ecran.lignes();
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("Villa Assinie  -  Awa"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("10/04/2026 au 10/04/2026\nEn attente de validation"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("01/05/2026 au 03/05/2026\nValidée  -  acompte 50")
                                                          + espace + QStringLiteral("000\u202FF CFA"));
    // The property and client of r-3 do not exist, so generic words stand in for their names and
    // the line still shows.
    EXPECT_EQ(EcranReferentiels::titre(lignes[2]), QStringLiteral("Bien  -  Client"));
    // A stored text that reads as no date shows as it is.
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[2]), QStringLiteral("01/06/2026 au pas une date\nAnnulée"));
    // A pending reservation can be validated or cancelled, a validated one only cancelled, and a
    // cancelled one offers nothing.
    EXPECT_EQ(EcranReservations::actions(lignes[0]), (QStringList{"Valider", "Annuler la réservation"}));
    EXPECT_EQ(EcranReservations::actions(lignes[1]), QStringList{"Annuler la réservation"});
    EXPECT_EQ(EcranReservations::actions(lignes[2]), QStringList{});

    EcranReservations::declencher(lignes[0], "valider");
    // Lines are fetched again on every poll instead of being read from lignes, whose pointers date
    // from before the list refreshed.
    EXPECT_TRUE(attendreQue([&] { return EcranReservations::actions(ecran.lignes()[0]) == QStringList{"Annuler la réservation"}; },
                            "la réservation validée"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Réservation validée."));
    // The second line is r-2, seeded as validated: cancelling is still possible after validation,
    // once the confirmation is accepted.
    EcranReservations::declencher(ecran.lignes()[1], "annuler");
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return EcranReservations::actions(ecran.lignes()[1]).isEmpty(); }, "la réservation annulée"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Réservation annulée."));

    // One right at a time against the same pending reservation: attendues is the menu it should
    // give, and reserver tells whether the button for a new reservation is there.
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QStringList attendues;
        bool reserver;
    };
    const Cas cas[] = {
        {"valider seul", {droits::immobilier_reservations_valider}, {"Valider"}, false},
        {"annuler seul", {droits::immobilier_reservations_annuler}, {"Annuler la réservation"}, false},
        {"gérer seul", {droits::immobilier_reservations_manage}, {}, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranReservations autre(c.droits);
        // The property and client are not seeded, since only the menu and the button are compared
        // here.
        autre.reservation("r-1", "b-1", "c-1", "2026-04-10", "2026-04-10", "en_attente");
        autre.ouvrirListe(new ReservationsBiensPage(autre.banc.controleur()));
        ASSERT_EQ(autre.lignes().size(), 1u);
        EXPECT_EQ(EcranReservations::actions(autre.lignes()[0]), c.attendues);
        EXPECT_EQ(autre.trouver<QWidget>(QStringLiteral("nouveau")) != nullptr, c.reserver);
    }
}

TEST(ReservationBienFormPage, laPeriodeSeChoisitEtLaReservationAttendSaValidation)
{
    EcranReservations ecran;
    ecran.client("c-2", "Yao");
    ecran.client("c-1", "Awa");
    ecran.bien("b-2", "Villa Assinie");
    // A let property can still be reserved for a period, while sold and unavailable ones are left
    // out. The three entries are therefore the empty choice at index 0, then Studio and Villa
    // Assinie by name.
    ecran.bien("b-1", "Studio", {.statut = QStringLiteral("loue")});
    ecran.bien("b-3", "Terrain vendu", {.statut = QStringLiteral("vendu")});
    ecran.bien("b-4", "Hors service", {.statut = QStringLiteral("indisponible")});
    ecran.empiler(new ReservationBienFormPage(ecran.banc.controleur(), Monnaie::parDefaut()));
    auto *biens = ecran.trouver<QComboBox>(QStringLiteral("bien"));
    ASSERT_EQ(biens->count(), 3);
    EXPECT_EQ(biens->itemText(1), QStringLiteral("Studio"));
    EXPECT_EQ(biens->itemText(2), QStringLiteral("Villa Assinie"));
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("client"))->itemText(1), QStringLiteral("Awa"));
    const QDate aujourdhui = ecran.aujourdhui();
    EXPECT_EQ(ecran.texte("debut"), QStringLiteral("Du ") + jour(aujourdhui));
    // A new reservation runs from today to tomorrow until the user changes it.
    EXPECT_EQ(ecran.texte("fin"), QStringLiteral("Au ") + jour(aujourdhui.addDays(1)));

    // A later start carries the end with it; an earlier one leaves it.
    ecran.choisirDate("changer-debut", "choixDebut", aujourdhui.addDays(5));
    EXPECT_EQ(ecran.texte("fin"), QStringLiteral("Au ") + jour(aujourdhui.addDays(5)));
    ecran.choisirDate("changer-debut", "choixDebut", aujourdhui.addDays(3));
    EXPECT_EQ(ecran.texte("debut"), QStringLiteral("Du ") + jour(aujourdhui.addDays(3)));
    EXPECT_EQ(ecran.texte("fin"), QStringLiteral("Au ") + jour(aujourdhui.addDays(5)));

    struct Refus
    {
        const char *acompte;
        bool choisis;
        const char *message;
    };
    // The cases share one form and their order matters: the first two leave Yao selected as
    // client, and the last one only resets the property. That is why the successful save further
    // down picks a property and no client.
    for (const Refus &r : {Refus{"-5", true, "Acompte invalide."}, Refus{"nan", true, "Acompte invalide."},
                           Refus{"", false, "Choisissez le bien et le client."}}) {
        SCOPED_TRACE(r.acompte);
        if (r.choisis) {
            ecran.choisir("bien", QStringLiteral("Villa Assinie"));
            ecran.choisir("client", QStringLiteral("Yao"));
        } else {
            // Index 0 is the entry that stands for no choice.
            ecran.trouver<QComboBox>(QStringLiteral("bien"))->setCurrentIndex(0);
        }
        EcranBiens::remplacer(ecran.champ("acompte"), QString::fromUtf8(r.acompte));
        ecran.appuyer("enregistrer");
        // The unreadable deposit under its field, the choices on the red bar.
        if (r.choisis)
            EXPECT_EQ(ecran.champ("acompte")->erreur(), QString::fromUtf8(r.message));
        else
            EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QString::fromUtf8(r.message); }, "le refus"));
        // Checked after each refusal, so the single payload counted later can only come from the
        // valid save.
        EXPECT_TRUE(ecran.operations().empty());
    }

    ecran.choisir("bien", QStringLiteral("Villa Assinie"));
    // An empty deposit is accepted and sent as 0, unlike a negative or unreadable one.
    EcranBiens::remplacer(ecran.champ("acompte"), QString());
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<ReservationBienFormPage>() == nullptr; }, "le formulaire fermé"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Réservation enregistrée (à valider)."));
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0]["bien_uuid"], "b-2");
    EXPECT_EQ(payloads[0]["client_uuid"], "c-2");
    EXPECT_EQ(payloads[0]["date_debut"], BiensService::dateIso(aujourdhui.addDays(3)).toStdString());
    EXPECT_EQ(payloads[0]["date_fin"], BiensService::dateIso(aujourdhui.addDays(5)).toStdString());
    EXPECT_EQ(payloads[0]["acompte"], 0.0);

    // The same property on a day of that period is taken.
    ecran.empiler(new ReservationBienFormPage(ecran.banc.controleur(), Monnaie::parDefaut()));
    ecran.choisir("bien", QStringLiteral("Villa Assinie"));
    ecran.choisir("client", QStringLiteral("Awa"));
    // The new form starts with its end at day +1, so this start pushes the end to +5 as well. The
    // request is for that single day, the last of the period +3 to +5 saved above: the end day
    // counts as occupied.
    ecran.choisirDate("changer-debut", "choixDebut", aujourdhui.addDays(5));
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le chevauchement"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Ce bien est déjà réservé sur tout ou partie de cette période."));
    // The overlap is refused without closing the form, so another period can be tried.
    EXPECT_NE(ecran.haut<ReservationBienFormPage>(), nullptr);
}

TEST(ChauffeursPage, chaqueChauffeurMontreSonPermisEtSonActivite)
{
    EcranReservations ecran;
    ecran.ouvrirListe(new ChauffeursPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Aucun chauffeur. Ajoutez-en pour les affecter aux locations de véhicules."));
    const QDate aujourdhui = ecran.aujourdhui();
    // A licence that expires today is still valid and shows its date; the next driver's ran out
    // yesterday and shows as expired. Together they pin the boundary.
    ecran.chauffeur("ch-1", "Adama",
                    {.telephone = QStringLiteral("0707"), .numeroPermis = QStringLiteral("P-12"),
                     .permisExpireLe = BiensService::dateIso(aujourdhui)});
    ecran.chauffeur("ch-2", "Bakary", {.permisExpireLe = BiensService::dateIso(aujourdhui.addDays(-1))});
    // No phone and no licence, so the inactive mark is the entire subtitle, with no stray
    // separators.
    ecran.chauffeur("ch-3", "Yao", {.actif = false});
    EXPECT_TRUE(attendreQue([&] { return ecran.lignes().size() == 3; }, "la liste suivie"));
    const auto lignes = ecran.lignes();
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]),
              QStringLiteral("0707  -  Permis P-12  -  Expire le ") + jour(aujourdhui));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("Permis expiré"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[2]), QStringLiteral("Inactif"));
    EcranReferentiels::cliquer(lignes[2]);
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<ChauffeurFormPage>() != nullptr; }, "le chauffeur ouvert"));
}

TEST(ChauffeurFormPage, unChauffeurSeCreeActifSeModifieEtNeSeSupprimePasSIlEstAffecte)
{
    EcranReservations ecran;
    ecran.empiler(new ChauffeurFormPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Nouveau chauffeur"));
    EXPECT_EQ(ecran.texte("expiration"), QStringLiteral("Expiration du permis : non renseignée"));
    // The active switch and the delete button belong to an existing driver; a new one is created
    // active.
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("actif")), nullptr);
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    ecran.appuyer("enregistrer");
    // The missing name is reported in the snack bar here, whereas the owner form puts it under the
    // field.
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Le nom est obligatoire."); }, "le refus"));
    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("Adama"));
    ecran.choisirDate("choisirExpiration", "choixExpiration", QDate(2028, 6, 30));
    EXPECT_EQ(ecran.texte("expiration"), QStringLiteral("Permis valable jusqu'au 30/06/2028"));
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<ChauffeurFormPage>() == nullptr; }, "le formulaire fermé"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Chauffeur enregistré."));
    auto chauffeurs = ecran.db().selectionner(ecran.db().chauffeursLocaux());
    ASSERT_EQ(chauffeurs.size(), 1u);
    EXPECT_TRUE(chauffeurs[0].actif());
    // The date picked in the calendar is stored as ISO text, while the form shows 30/06/2028.
    EXPECT_EQ(chauffeurs[0].permisExpireLe(), QStringLiteral("2028-06-30"));

    // Named by a lease: it cannot go, it can be made inactive.
    ecran.bien("b-1", "Hilux", {.typeBien = QStringLiteral("vehicule")});
    ecran.client("c-1", "Awa");
    // The lease is what ties the driver to a property. It goes through the service and must exist
    // before the deletion is tried.
    ecran.service().louer({.bienUuid = QStringLiteral("b-1"), .clientUuid = QStringLiteral("c-1"),
                           .debut = ecran.aujourdhui(), .loyerMineur = 1000, .chauffeurUuid = chauffeurs[0].uuid()});
    ecran.empiler(new ChauffeurFormPage(ecran.banc.controleur(), chauffeurs[0]));
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Chauffeur"));
    EXPECT_EQ(ecran.champ("nom")->champ()->text(), QStringLiteral("Adama"));
    EXPECT_EQ(ecran.texte("expiration"), QStringLiteral("Permis valable jusqu'au 30/06/2028"));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimer")));
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Ce chauffeur est affecté à des locations : désactivez-le plutôt."));
    // The driver was loaded as active, so one click turns the switch off; saving then succeeds
    // although the lease still names the driver.
    EcranReferentiels::cliquer(ecran.trouver<QWidget>(QStringLiteral("actif")));
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<ChauffeurFormPage>() == nullptr; }, "le formulaire fermé"));
    EXPECT_FALSE(ecran.db().selectionner(ecran.db().chauffeursLocaux())[0].actif());

    // Without the right to manage, the form opens and the service refuses.
    ecran.restreindre({droits::immobilier_chauffeurs_view});
    // The row is read again because the copy in chauffeurs[0] still says active.
    ecran.empiler(new ChauffeurFormPage(ecran.banc.controleur(), ecran.db().selectionner(ecran.db().chauffeursLocaux())[0]));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    // The refused save keeps the form open.
    EXPECT_NE(ecran.haut<ChauffeurFormPage>(), nullptr);
}
