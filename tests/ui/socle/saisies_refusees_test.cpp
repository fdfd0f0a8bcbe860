#include "tests/ui/caisse_page/ecran_caisse.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "tests/ui/resto/ecran_reservations.h"

#include "data/app_database.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "src/widgets/action_page.h"
#include "src/widgets/champ_texte.h"
#include "src/widgets/navigation_globale.h"
#include "tests/support/attendre_que.h"
#include "ui/compte/fermer_page.h"
#include "ui/produits/dialogue_taux.h"
#include "ui/resto/reservation_table_form_page.h"
#include "ui/stocks/choisir_produit_page.h"
#include "ui/stocks/demarques_page.h"
#include "ui/stocks/dialogue_ligne_bl.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What a row opened: the screen under it, the dialog or form that must stay
// open on a refusal, and how its entry is confirmed.
struct Saisie
{
    // Shared: it deletes the screen as the type it was made.
    std::shared_ptr<EcranGestion> ecran;
    QPointer<QWidget> cadre;
    std::function<void()> confirmer;
};

Saisie dialogue(std::shared_ptr<EcranGestion> ecran, QDialog *ouvert, const char *bouton)
{
    QPointer<QDialog> cadre(ouvert);
    return {std::move(ecran), ouvert, [cadre, bouton] {
                if (cadre)
                    EcranReferentiels::presser(cadre, bouton);
            }};
}

QCoro::Task<> editerLigneBl(QWidget *page)
{
    co_await DialogueLigneBl::demander(page, QStringLiteral("Savon"), 0, LigneBlEditee{}, Monnaie::parDefaut());
}

QCoro::Task<> demanderTaux(QWidget *page)
{
    co_await DialogueTaux::demander(page);
}

// A dialog opened straight over an empty page.
Saisie surPage(std::function<QCoro::Task<>(QWidget *)> ouvrir, const char *nom, const char *bouton)
{
    auto ecran = std::make_shared<EcranReferentiels>();
    auto *page = new QWidget;
    ecran->afficher(page);
    lancerAction(page, [page, ouvrir] { return ouvrir(page); });
    QDialog *ouvert = ecran->dialogue(nom);
    return dialogue(std::move(ecran), ouvert, bouton);
}

Saisie caisse(bool sessionOuverte)
{
    auto ecran = std::make_shared<EcranCaisse>();
    if (sessionOuverte)
        ecran->sessionOuverte();
    ecran->ouvrir();
    const char *bouton = sessionOuverte ? "fermerSession" : "ouvrirCaisse";
    EcranReferentiels::cliquer(ecran->fenetre.findChild<QAbstractButton *>(QString::fromLatin1(bouton)));
    QDialog *ouvert = ecran->dialogue(sessionOuverte ? "fermetureCaisse" : "ouvertureCaisse");
    return dialogue(std::move(ecran), ouvert, "confirmer");
}

// The markdown dialog for a product holding 4 units.
Saisie demarque()
{
    auto ecran = std::make_shared<EcranReferentiels>();
    ecran->accorder({droits::demarque_create});
    ecran->db().inserer(ecran->db().produitsLocaux(),
                        ProduitsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Lait"), {.stockMilli = 4000}));
    ecran->afficher(new DemarquesPage(ecran->banc.controleur()));
    EcranReferentiels::cliquer(ecran->trouver<QToolButton>(QStringLiteral("nouveau")));
    auto *choix = ecran->page<ChoisirProduitPage>();
    Q_EMIT choix->produitChoisi(QStringLiteral("p-1"));
    fermerPage(choix);
    QDialog *ouvert = ecran->dialogue("dialogueDemarque");
    return dialogue(std::move(ecran), ouvert, "enregistrer");
}

// The booking form, filled but for the field under test.
Saisie reservation()
{
    auto ecran = std::make_shared<EcranReservations>();
    auto *form = new ReservationTableFormPage(ecran->banc.controleur(), std::nullopt);
    ecran->empiler(form);
    ecran->champ("nomClient")->champ()->setText(QStringLiteral("Awa"));
    EcranReferentiels::cliquer(ecran->trouver<QWidget>(QStringLiteral("date"))->findChild<QPushButton *>(QStringLiteral("jour")));
    QDialog *jour = ecran->dialogue("choixJour");
    jour->findChild<QCalendarWidget *>()->setSelectedDate(QDate::currentDate().addDays(2));
    EcranReferentiels::presser(jour, "ok");
    EcranReservations *vue = ecran.get();
    return {std::move(ecran), form, [vue] { EcranReferentiels::cliquer(vue->bouton("enregistrer")); }};
}

} // namespace

// Every entry dialog and form, refused: it stays open with what was typed,
// the faulty field marked with a message that names it, and the cursor there.
TEST(SaisiesRefusees, ChaqueDialogueGardeCeQuiEstTapeEtDesigneLeChampFautif)
{
    struct Cas
    {
        const char *nom;
        std::function<Saisie()> ouvrir;
        const char *champ;
        QString tape;
        QString message;
    };
    const Cas cas[] = {
        {"quantité d'une ligne de livraison",
         [] { return surPage(editerLigneBl, "dialogueLigneBl", "valider"); }, "quantite", QStringLiteral("douze"),
         QStringLiteral("Quantité invalide.")},
        {"prix d'une ligne de livraison", [] { return surPage(editerLigneBl, "dialogueLigneBl", "valider"); }, "prix",
         QStringLiteral("dix"), QStringLiteral("Prix invalide.")},
        {"fond de caisse à l'ouverture", [] { return caisse(false); }, "champ", QStringLiteral("dix mille"),
         QStringLiteral("Montant invalide.")},
        {"espèces comptées à la fermeture", [] { return caisse(true); }, "champ", QStringLiteral("mille"),
         QStringLiteral("Montant invalide.")},
        {"quantité démarquée illisible", demarque, "quantite", QStringLiteral("0"), QStringLiteral("Quantité invalide.")},
        // More than the stock: the stock's refusal, on the quantity.
        {"quantité démarquée impossible", demarque, "quantite", QStringLiteral("50"),
         QStringLiteral("Stock insuffisant pour cette démarque.")},
        {"taux de TVA", [] { return surPage(demanderTaux, "dialogueTaux", "ajouter"); }, "taux", QStringLiteral("101"),
         QStringLiteral("Taux invalide (0 à 100).")},
        // Written HH:MM, but no hour of the day.
        {"heure d'une réservation", reservation, "heure", QStringLiteral("25:99"),
         QStringLiteral("L'heure n'est pas valide.")},
        {"montant estimé d'une réservation", reservation, "montant", QStringLiteral("douze"),
         QStringLiteral("Montant estimé invalide.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Saisie saisie = c.ouvrir();
        ASSERT_NE(saisie.cadre, nullptr);
        const auto champ = [&] { return saisie.cadre->findChild<ChampTexte *>(QString::fromLatin1(c.champ)); };
        ASSERT_NE(champ(), nullptr);
        EcranReferentiels::retaper(champ()->champ(), c.tape);
        saisie.confirmer();
        ASSERT_TRUE(attendreQue([&] { return saisie.cadre && champ() && champ()->erreur(); }, "le refus"));
        EXPECT_TRUE(saisie.cadre->isVisible());
        EXPECT_EQ(champ()->texte(), c.tape);
        EXPECT_EQ(champ()->erreur(), c.message);
        EXPECT_TRUE(champ()->champ()->property("erreur").toBool());
        EXPECT_EQ(champ()->champ()->window()->focusWidget(), champ()->champ());
        EXPECT_TRUE(saisie.ecran->operations().empty());
    }
}
