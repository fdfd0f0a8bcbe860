/*
 * Checks the page of latest sales by writing sales straight into the local database and reading
 * back the lines the page draws. The fixture prepares the time zone, then builds the screen that
 * gives access to the database; each test inserts rows through it, opens the page and inspects
 * titles, totals, strike-through and icon colours. The list fills some time after the page opens
 * or a row changes, so tests wait for the expected lines before they index into them.
 */
#include "gestion/droits.h"
#include "session/services_societe.h"
#include "tests/support/fuseau_paris.h"
#include "tests/ui/referentiels/couleur_icone.h"
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "caisse/caisse_service.h"
#include "ui/caisse/dernieres_ventes_page.h"
#include "ui/caisse/ticket_page.h"
#include "tests/support/devises_essai.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The last sales page of a signed-in session whose base currency is the
// euro, in Paris time.
class EcranVentes : public FuseauParis
{
protected:
    void SetUp() override
    {
        // The zone comes first because the tests build local dates and the page formats them in
        // local time.
        FuseauParis::SetUp();
        ecran = std::make_unique<EcranReferentiels>();
        db().insererOuMettreAJour(db().devisesLocales(), eur);
        // The condition is true for every row, so the base currency is set without knowing the
        // company's identifier.
        db().mettreAJour(db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                         Condition{QStringLiteral("1"), {}});
    }
    void TearDown() override
    {
        // Undone in reverse order: the screen goes while the zone it was built under is still in
        // force.
        ecran.reset();
        FuseauParis::TearDown();
    }

    AppDatabase &db() { return ecran->db(); }
    // Amounts are in cents: 1500 is 15,00 €. The tax is zero, so the net amount equals the total.
    // The operation's identifier is derived from uuid, so a distinct uuid for each sale keeps both
    // distinct.
    void vente(const QString &uuid, const QString &numero, const QDateTime &le, qint64 total,
               const char *statut = "valide")
    {
        db().inserer(db().ventesLocales(), VentesLocalesCompanion{.uuid = uuid,
                                                                  .numero = numero,
                                                                  .sessionUuid = QStringLiteral("s-1"),
                                                                  .magasinCode = QStringLiteral("M1"),
                                                                  .deviseCode = QStringLiteral("EUR"),
                                                                  .totalMineur = total,
                                                                  .montantHtMineur = total,
                                                                  .montantTvaMineur = 0,
                                                                  .statut = QString::fromUtf8(statut),
                                                                  .venduLe = le,
                                                                  .opUuid = QStringLiteral("op-") + uuid});
    }
    void ouvrir() { ecran->afficher(new DernieresVentesPage(ecran->banc.controleur())); }
    // The result of the wait is dropped: if the count is never reached, the lines present at that
    // moment are returned. Callers must therefore assert the size before indexing.
    std::vector<LigneCompte *> attendreLignes(size_t nombre)
    {
        BancSession::attendreQue([&] { return ecran->lignes().size() == nombre; });
        return ecran->lignes();
    }
    static QString total(LigneCompte *ligne)
    {
        auto *label = ligne->findChild<QLabel *>(QStringLiteral("total"));
        return label ? label->text() : QString();
    }
    static bool gras(LigneCompte *ligne)
    {
        auto *label = ligne->findChild<QLabel *>(QStringLiteral("total"));
        // A font set by a style sheet reaches the label only when it is polished; without this
        // call font() could still give the plain one.
        label->ensurePolished();
        return label->font().bold();
    }
    // The colour of the line's icon, read from its drawn pixels.

    std::unique_ptr<EcranReferentiels> ecran;
};

// An underscore stands for the narrow no-break space between thousands, which is hard to see in a
// literal: "1_234,56" becomes 1 234,56 with U+202F after the 1.
QString euros(const char *texte)
{
    return QString::fromUtf8(texte).replace(u'_', QChar(0x202F));
}

TEST_F(EcranVentes, SansVenteLaPageLeDitPuisSuitLaTable)
{
    ouvrir();
    auto *barre = ecran->sommet()->findChild<QWidget *>(QStringLiteral("barreTitre"));
    ASSERT_NE(barre, nullptr);
    EXPECT_EQ(barre->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Dernières ventes"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran->trouver<QLabel>(QStringLiteral("ecranVide")); }));
    EXPECT_EQ(ecran->trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune vente sur cet appareil."));

    // Inserted while the page is already open and empty: the line has to appear without the page
    // being opened again.
    vente(QStringLiteral("v-1"), QStringLiteral("MAG1-AB12-260329-0001"), QDateTime(QDate(2026, 3, 29), QTime(10, 5)),
          1500);
    const auto lignes = attendreLignes(1);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("MAG1-AB12-260329-0001"));
}

TEST_F(EcranVentes, ChaqueLigneDitSonNumeroSonMomentSonTotalEtSiElleEstAnnulee)
{
    struct Cas
    {
        const char *nom;
        const char *numero;
        QDateTime le;
        qint64 total;
        const char *statut;
        const char *sousTitre;
        const char *montant;
        bool annulee;
    };
    // Newest first.
    const Cas cas[] = {
        {"annulee", "N-5", QDateTime(QDate(2026, 3, 29), QTime(18, 45)), 123456, "annulee", "29/03/2026 18:45  -  ANNULÉE",
         "1_234,56\u202F€", true},
        {"valide", "N-4", QDateTime(QDate(2026, 3, 29), QTime(10, 5)), 100, "valide", "29/03/2026 10:05", "1,00\u202F€", false},
        // Saved in UTC, read in local time: already the next day in Paris.
        {"minuit passe a Paris", "N-3", QDateTime(QDate(2026, 3, 28), QTime(23, 30), Qt::UTC), 0, "valide",
         "29/03/2026 00:30", "0,00\u202F€", false},
        {"un an plus tot", "N-2", QDateTime(QDate(2025, 3, 29), QTime(10, 5)), 5, "valide", "29/03/2025 10:05", "0,05\u202F€",
         false},
        {"debut d'annee", "N-1", QDateTime(QDate(2025, 1, 2), QTime(7, 9)), 99900, "valide", "02/01/2025 07:09",
         "999,00\u202F€", false},
    };
    // The case name doubles as the sale's uuid, so names must differ. The table's order is also
    // the expected order on screen, since line i is compared with case i.
    for (const Cas &c : cas)
        vente(QString::fromUtf8(c.nom), QString::fromUtf8(c.numero), c.le, c.total, c.statut);
    ouvrir();
    const auto lignes = attendreLignes(std::size(cas));
    ASSERT_EQ(lignes.size(), std::size(cas));
    for (size_t i = 0; i < lignes.size(); ++i) {
        const Cas &c = cas[i];
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(EcranReferentiels::titre(lignes[i]), QString::fromUtf8(c.numero));
        EXPECT_EQ(EcranReferentiels::sousTitre(lignes[i]), QString::fromUtf8(c.sousTitre));
        EXPECT_EQ(total(lignes[i]), euros(c.montant));
        EXPECT_TRUE(gras(lignes[i]));
        EXPECT_EQ(EcranReferentiels::barre(lignes[i]), c.annulee);
        EXPECT_EQ(couleurIcone(lignes[i]).rgba(), c.annulee ? couleurs::rouge : couleurs::marine);
    }
}

TEST_F(EcranVentes, SoixanteEtUneVentesLaissentLaPlusAncienneDehors)
{
    const QDateTime debut(QDate(2026, 3, 1), QTime(8, 0));
    // Written out of order: the list is by time of sale, not by insertion.
    for (int i = 60; i >= 0; --i) {
        // 37 and 61 share no factor, so n takes each value from 0 to 60 once. The first sale
        // written is N-24 (60 * 37 = 2220, remainder 24) and the last is N-00, the oldest. A list
        // ordered by insertion would thus keep N-00 instead of dropping it.
        const int n = (i * 37) % 61;
        vente(QStringLiteral("v-%1").arg(n), QStringLiteral("N-%1").arg(n, 2, 10, QLatin1Char('0')),
              debut.addSecs(n * 600), 1000);
    }
    ouvrir();
    // One row more than the page shows: with ten minutes between sales, N-60 at 18:00 leads and
    // N-01 at 08:10 closes the list.
    const auto lignes = attendreLignes(60);
    ASSERT_EQ(lignes.size(), 60u);
    EXPECT_EQ(EcranReferentiels::titre(lignes.front()), QStringLiteral("N-60"));
    EXPECT_EQ(EcranReferentiels::titre(lignes.back()), QStringLiteral("N-01"));
    for (LigneCompte *ligne : lignes)
        EXPECT_NE(EcranReferentiels::titre(ligne), QStringLiteral("N-00"));
}

TEST_F(EcranVentes, UneVenteAnnuleeDepuisSonTicketSeMontreBarreeAuRetour)
{
    vente(QStringLiteral("v-1"), QStringLiteral("N-1"), QDateTime(QDate(2026, 3, 29), QTime(9, 0)), 2000);
    vente(QStringLiteral("v-2"), QStringLiteral("N-2"), QDateTime(QDate(2026, 3, 29), QTime(9, 30)), 3000);
    ouvrir();
    // Kept to prove later that going back uncovers this same page, not a newly opened one.
    QWidget *page = ecran->sommet();
    auto lignes = attendreLignes(2);
    ASSERT_EQ(lignes.size(), 2u);

    EcranReferentiels::cliquer(lignes[1]);
    auto *ticket = qobject_cast<TicketPage *>(ecran->sommet());
    ASSERT_NE(ticket, nullptr);
    // The receipt is loaded after the page opens, and recu() is an empty optional until then, so
    // it is dereferenced only after this wait.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ticket->recu().has_value(); }));
    EXPECT_EQ(ticket->recu()->numero, QStringLiteral("N-1"));

    ecran->accorder({droits::ventes_annuler});
    // Cancelled through the service while the ticket covers the list, so the list page must pick
    // up the change by itself.
    ecran->banc.controleur().services()->caisse.annulerVente(QStringLiteral("v-1"), QStringLiteral("Erreur de caisse"));
    ecran->navigateur->retour();
    ASSERT_EQ(ecran->sommet(), page);
    // The size is tested before l[1] is read, as the list may be caught part-way through a
    // refresh.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        const auto l = ecran->lignes();
        return l.size() == 2 && EcranReferentiels::barre(l[1]);
    }));
    // Read again, since the refresh may have replaced the line widgets collected before the
    // cancellation.
    lignes = ecran->lignes();
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("29/03/2026 09:00  -  ANNULÉE"));
    EXPECT_EQ(couleurIcone(lignes[1]).rgba(), couleurs::rouge);
    EXPECT_FALSE(EcranReferentiels::barre(lignes[0]));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("29/03/2026 09:30"));
}

} // namespace
