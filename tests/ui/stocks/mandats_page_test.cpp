/*
 * Checks the page of stock-count mandates: what each card says, which decisions it offers, how a
 * new request is made and how a refused one is reported. EcranMandats fills the local database and
 * grants rights, then opens the page; the tests read widgets back by object name and queued
 * operations by payload. Rows and rights are set before ouvrir, and only the refusal test
 * withdraws rights afterwards. Since the cards change some time after a write, the tests wait with
 * attendreQue and look the card up again on each try.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/stocks/mandats_inventaire_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The mandates loaded on this workstation: one to decide, one without a
// code yet, one validated and one closed.
struct EcranMandats : EcranReferentiels
{
    // The default codes let the page offer both the decisions and the request button. A test that
    // passes only inventaire_view gets neither.
    explicit EcranMandats(const QStringList &codes = {droits::inventaire_create, droits::inventaire_valider})
    {
        // Rights already in the database are removed first, so that the page is judged on the
        // given codes alone.
        db().supprimerTout(db().droitsLocaux());
        accorder(codes);
        db().ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("0"));
        // The last argument is the day, and the page shows the latest mandate first. Days 4, 3, 2
        // and 1 therefore make m-1 to m-4 the cards 0 to 3, the ranks the tests rely on.
        mandat("m-1", "demande", QStringLiteral("MI-1"), 4);
        mandat("m-2", "demande", std::nullopt, 3);
        mandat("m-3", "valide", QStringLiteral("MI-3"), 2);
        mandat("m-4", "clos", QStringLiteral("MI-4"), 1);
        // This user gives the request dialog a counter to choose besides the "aucun" entry.
        db().inserer(db().utilisateursLocaux(),
                     UtilisateursLocauxCompanion::insert(QStringLiteral("us-1"), QStringLiteral("Awa"),
                                                         QStringLiteral("awa")));
    }
    // Marks the mandates table as loaded: it is named in the JSON list of pulled tables and its
    // history is "ok". A test that leaves this out gets the message saying the mandates are not on
    // the device yet.
    void disponibles()
    {
        db().ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral(R"(["mandats_inventaire"])"));
        db().ecrireEtat(QStringLiteral("historique.mandats_inventaire"), QStringLiteral("ok"));
    }
    // Inserts one mandate whose dates all derive from jour, which must stay between 1 and 9
    // because it fills the last digit of each date. Day 4 gives a period from 2026-03-04 to
    // 2026-03-14, created on 4 March at 9:00. Passing std::nullopt as the code stands for a
    // request the server has not numbered.
    void mandat(const char *uuid, const char *statut, std::optional<QString> code, int jour)
    {
        db().inserer(db().mandatsInventaireLocaux(),
                     MandatsInventaireLocauxCompanion::insert(
                         QString::fromUtf8(uuid), QStringLiteral("2026-03-0%1").arg(jour),
                         QStringLiteral("2026-03-1%1").arg(jour),
                         {.code = code,
                          .motif = QStringLiteral("Clôture trimestrielle"),
                          .statut = QString::fromUtf8(statut),
                          .compteurNom = QStringLiteral("Awa"),
                          .valeurStockMineur = 125000,
                          .ecartPositifMineur = 1500,
                          .ecartNegatifMineur = 2500,
                          .creeLe = QDateTime(QDate(2026, 3, jour), QTime(9, 0))}));
    }
    // Builds the page on the bench's controller, shows it, then waits for estChargee so that
    // callers can read the cards at once.
    MandatsInventairePage *ouvrir()
    {
        auto *page = new MandatsInventairePage(banc.controleur());
        afficher(page);
        BancSession::attendreQue([&] { return page->estChargee(); });
        return page;
    }
    // Searches the top page afresh on each call and gives nullptr when there are fewer cards than
    // rang + 1, which lets a test wait for a card to appear.
    QWidget *carte(int rang) const { return sommet()->findChildren<QWidget *>(QStringLiteral("mandat")).value(rang); }
    // A missing label gives an empty string, so a comparison with a real text fails instead of
    // crashing. The card itself must not be null.
    static QString texte(QWidget *carte, const char *nom)
    {
        auto *etiquette = carte->findChild<QLabel *>(QLatin1StringView(nom));
        return etiquette ? etiquette->text() : QString();
    }
    // Gives nullptr when the card has no such button, which is how the tests recognise a decision
    // that is not offered. The card itself must not be null.
    static QPushButton *bouton(QWidget *carte, const char *nom)
    {
        return carte->findChild<QPushButton *>(QLatin1StringView(nom));
    }
    QToolButton *demande() const { return trouver<QToolButton>(QStringLiteral("demander")); }
};

TEST(MandatsInventairePage, LesCartesMontrentLEtatEtNOffrentQueLesDecisionsPossibles)
{
    EcranMandats ecran;
    ecran.disponibles();
    ecran.ouvrir();
    // Card 3 existing proves that all four mandates are shown, so the lower ranks can be read
    // without further checks.
    ASSERT_NE(ecran.carte(3), nullptr);
    QWidget *aValider = ecran.carte(0);
    EXPECT_EQ(EcranMandats::texte(aValider, "code"), QStringLiteral("MI-1"));
    EXPECT_EQ(EcranMandats::texte(aValider, "statut"), QStringLiteral("À valider"));
    EXPECT_EQ(EcranMandats::texte(aValider, "periode"), QStringLiteral("Du 04/03/2026 au 14/03/2026 · Compteur : Awa"));
    EXPECT_EQ(EcranMandats::texte(aValider, "motif"), QStringLiteral("Clôture trimestrielle"));
    EXPECT_NE(EcranMandats::bouton(aValider, "valider"), nullptr);
    EXPECT_NE(EcranMandats::bouton(aValider, "refuser"), nullptr);
    // Without a code, the server does not know it yet.
    EXPECT_EQ(EcranMandats::texte(ecran.carte(1), "code"), QStringLiteral("Nouvelle demande"));
    // The right to decide is granted here, so it is the missing code alone that removes the
    // button: m-1 has the same status and offers it.
    EXPECT_EQ(EcranMandats::bouton(ecran.carte(1), "valider"), nullptr);
    EXPECT_NE(EcranMandats::bouton(ecran.carte(2), "cloturer"), nullptr);
    EXPECT_EQ(EcranMandats::texte(ecran.carte(3), "statut"), QStringLiteral("Clôturé"));
    // Amounts are shown undivided, 125000 as 125 000 FCFA with narrow no-break spaces. The
    // negative gap is stored as a positive 2500 and gets its minus sign on display.
    EXPECT_EQ(EcranMandats::texte(ecran.carte(3), "valeurs"),
              QStringLiteral("Stock 125\u202F000\u202FFCFA · écarts +1\u202F500 / -2\u202F500"));
    EXPECT_FALSE(ecran.demande()->isHidden());

    EcranReferentiels::cliquer(EcranMandats::bouton(aValider, "valider"));
    ASSERT_EQ(ecran.operations().size(), 1u);
    // Comparing the dumped text of an ordered_json also checks the order of the keys: uuid comes
    // before decision.
    EXPECT_EQ(ecran.payloads()[0].dump(), Json({{"uuid", "m-1"}, {"decision", "valider"}}).dump());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Validation enregistrée."));
    // The card is looked up again on each try instead of reusing aValider, which may not outlive
    // the refresh.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return EcranMandats::texte(ecran.carte(0), "attente") == QStringLiteral("Validation en attente d'envoi au serveur"); }));
    // While a decision waits to be sent, neither button is offered, so a second one cannot be
    // queued from the card.
    EXPECT_EQ(EcranMandats::bouton(ecran.carte(0), "valider"), nullptr);
    EXPECT_EQ(EcranMandats::bouton(ecran.carte(0), "refuser"), nullptr);
}

// Only a mandate to decide or a validated one offers an action; a word the
// server may add is shown as it came, in the colour of a pending one.
TEST(MandatsInventairePage, ChaqueStatutASonLibelleSaCouleurEtSesActions)
{
    // Each row gives a stored status, the label and colour expected for it, and the object names
    // of the only buttons its card may have.
    const struct
    {
        const char *statut;
        const char *libelle;
        QRgb couleur;
        QStringList actions;
    } cas[] = {
        {"demande", "À valider", couleurs::enAttenteEnvoi, {QStringLiteral("valider"), QStringLiteral("refuser")}},
        {"valide", "Validé", couleurs::vertAJour, {QStringLiteral("cloturer")}},
        {"refuse", "Refusé", couleurs::rouge, {}},
        {"clos", "Clôturé", couleurs::gris, {}},
        {"suspendu", "suspendu", couleurs::enAttenteEnvoi, {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.statut);
        EcranMandats ecran;
        ecran.disponibles();
        // The four default mandates are removed so that card 0 is the one under test. It has a
        // code, since a mandate without one would offer no decision whatever its status.
        ecran.db().supprimerTout(ecran.db().mandatsInventaireLocaux());
        ecran.mandat("m-9", c.statut, QStringLiteral("MI-9"), 5);
        ecran.ouvrir();
        QWidget *carte = ecran.carte(0);
        ASSERT_NE(carte, nullptr);
        EXPECT_EQ(EcranMandats::texte(carte, "statut"), QString::fromUtf8(c.libelle));
        EXPECT_EQ(MandatsInventairePage::couleurStatut(QString::fromUtf8(c.statut)), c.couleur);
        // All three names are tried for each status, so an extra button fails the test just as a
        // missing one does.
        for (const char *action : {"valider", "refuser", "cloturer"})
            EXPECT_EQ(EcranMandats::bouton(carte, action) != nullptr, c.actions.contains(QLatin1String(action))) << action;
    }
}

TEST(MandatsInventairePage, SansLeDroitDeValiderNiDeDemanderLaPageNeFaitQueMontrer)
{
    EcranMandats ecran({droits::inventaire_view});
    ecran.disponibles();
    ecran.ouvrir();
    ASSERT_NE(ecran.carte(0), nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(EcranMandats::bouton(ecran.carte(i), "valider"), nullptr);
        EXPECT_EQ(EcranMandats::bouton(ecran.carte(i), "cloturer"), nullptr);
    }
    // The request button still exists without the right; it is hidden, not left out.
    EXPECT_TRUE(ecran.demande()->isHidden());
}

TEST(MandatsInventairePage, AvantLeChargementSeuleUneDemandeEnAttenteSeMontre)
{
    EcranMandats ecran;
    ecran.db().supprimerTout(ecran.db().mandatsInventaireLocaux());
    // The value is not a JSON list, so the page has to treat the table as not loaded rather than
    // fail on it.
    ecran.db().ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral("pas une liste"));
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Les mandats ne sont pas (encore) sur cet appareil : connectez-vous une fois pour les charger, "
                             "ou votre groupe de droits n'y donne pas accès."));

    EcranReferentiels::cliquer(ecran.demande());
    QDialog *dialogue = ecran.dialogue("demandeMandat");
    ASSERT_NE(dialogue, nullptr);
    auto *compteur = dialogue->findChild<QComboBox *>(QStringLiteral("compteur"));
    ASSERT_NE(compteur, nullptr);
    // Entry 0 means no counter, which puts the only inserted user, us-1, at entry 1.
    EXPECT_EQ(compteur->itemText(0), QStringLiteral("— aucun —"));
    const QString du = dialogue->findChild<QPushButton *>(QStringLiteral("debut"))->text();
    // The proposed period runs from today to seven days later, so the expected dates are computed
    // from the current date.
    EXPECT_EQ(du, QStringLiteral("Du ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("fin"))->text(),
              QStringLiteral("Au ") + QDate::currentDate().addDays(7).toString(QStringLiteral("dd/MM/yyyy")));
    compteur->setCurrentIndex(1);
    // The spaces around the reason are there to show that it is trimmed before it enters the
    // payload.
    dialogue->findChild<QLineEdit *>(QStringLiteral("motif"))->setText(QStringLiteral("  Fin d'année "));
    EcranReferentiels::presser(dialogue, "demander");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Demande enregistrée : elle sera envoyée au serveur dès que possible."));
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.payloads()[0]["compteur_uuid"], "us-1");
    EXPECT_EQ(ecran.payloads()[0]["motif"], "Fin d'année");

    // A request made on this device gets its card even though the table was never loaded. Having
    // no code yet, it reads "Nouvelle demande" and cannot be decided.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.carte(0) != nullptr; }));
    EXPECT_EQ(EcranMandats::texte(ecran.carte(0), "code"), QStringLiteral("Nouvelle demande"));
    EXPECT_EQ(EcranMandats::texte(ecran.carte(0), "statut"), QStringLiteral("À valider"));
    EXPECT_EQ(EcranMandats::texte(ecran.carte(0), "attente"), QStringLiteral("Demande en attente d'envoi au serveur"));
    EXPECT_EQ(EcranMandats::bouton(ecran.carte(0), "valider"), nullptr);
}

TEST(MandatsInventairePage, UnRefusDuServiceSAfficheDansLeDialogueQuiResteOuvert)
{
    EcranMandats ecran;
    ecran.disponibles();
    ecran.ouvrir();
    EcranReferentiels::cliquer(ecran.demande());
    QDialog *dialogue = ecran.dialogue("demandeMandat");
    ASSERT_NE(dialogue, nullptr);
    // The right taken away after the page was built: the service refuses.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    // The rights go only after the dialog is open, because without them the request button would
    // be hidden from the start. The refusal is expected on screen as soon as the click returns,
    // hence no wait.
    EcranReferentiels::cliquer(dialogue->findChild<QPushButton *>(QStringLiteral("demander")));
    EXPECT_TRUE(dialogue->isVisible());
    auto *erreur = dialogue->findChild<QLabel *>(QStringLiteral("erreur"));
    EXPECT_FALSE(erreur->isHidden());
    EXPECT_EQ(erreur->text(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.operations().empty());
    // Cancelling after a refusal must not queue the request either.
    EcranReferentiels::presser(dialogue, "annuler");
    EXPECT_TRUE(ecran.operations().empty());
}

} // namespace
