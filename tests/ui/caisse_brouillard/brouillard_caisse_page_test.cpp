/*
 * Checks the cash journal page of a till session: the session selector, the opening fund, the
 * sales with their payments, the cash expected in the drawer and the declared amount with its
 * corrections. Each test writes sessions and sales through ecran.donnees, either as local rows or
 * as company rows, opens the page with or without a session uuid, and waits for loading before
 * reading any label. The expected cash is the fund plus the cash part of the sales that are not
 * cancelled, and several tests recompute it with small figures. Optional labels are tested for
 * presence as well as text, because the page leaves them out when they have nothing to say.
 */
#include "tests/ui/caisse_brouillard/ecran_brouillard.h"

#include "data/app_database.h"
#include "data/tables/referentiels.h"
#include "ui/caisse/icones_brouillard.h"
#include "socle/widgets/icones.h"
#include "ui/commun/ligne_compte.h"
#include "tests/support/impression.h"
#include "socle/theme/orvantis_theme.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixed day for the sessions, so the expected texts can be written out as 03/03/2026 whatever the
// date of the run.
const QDate jour(2026, 3, 3);

// Builds a date and time in local time, matching the hours expected on screen.
QDateTime le(const QDate &date, int heure, int minute = 0)
{
    return QDateTime(date, QTime(heure, minute));
}

// All the labels of the selector, in display order, so one comparison covers content, order and
// count.
QStringList entrees(QComboBox *choix)
{
    QStringList textes;
    for (int i = 0; i < choix->count(); ++i)
        textes << choix->itemText(i);
    return textes;
}

TEST(BrouillardCaissePage, DepuisLeMenuLaDerniereSessionPuisCelleQuOnChoisit)
{
    EcranBrouillard ecran;
    // Set before the page opens, because the synchronisation strip is read from this state.
    ecran.db().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-03T20:00:00.000"));
    // One open session stored locally and two closed ones from the company data: the selector has
    // to merge both sources.
    ecran.donnees.sessionLocale({.uuid = "s-ici", .ouverteLe = le(jour, 18, 10), .statut = "ouverte", .fond = 5000});
    ecran.donnees.sessionSociete("s-matin", le(jour, 7, 30),
                                 {{"code_magasin", "MAG-1"}, {"statut", "fermee"}, {"fond_initial", 10000}});
    ecran.donnees.venteSociete("v-1", "s-matin", le(jour, 9, 5), {{"especes", 2500}});
    ecran.donnees.sessionSociete("s-veille", le(jour.addDays(-1), 8), {{"statut", "fermee"}, {"fond_initial", 0}});
    // No uuid, as when coming from the menu: the page must pick the session itself.
    ecran.ouvrirBrouillard();
    ASSERT_TRUE(ecran.attendreChargement());

    auto *choix = ecran.trouver<QComboBox>(QStringLiteral("session"));
    ASSERT_NE(choix, nullptr);
    EXPECT_EQ(ecran.texte("libelleSession")->text(), QStringLiteral("Session"));
    // Latest opening first, across both sources. Only the open session has a suffix, and the one
    // stored without a shop code shows a long dash in its place.
    EXPECT_EQ(entrees(choix), QStringList({"03/03/2026 18:10 \u00B7 MAG-1 (ouverte)", "03/03/2026 07:30 \u00B7 MAG-1",
                                           "02/03/2026 08:00 \u00B7 \u2014"}));
    EXPECT_EQ(choix->currentIndex(), 0);
    EXPECT_EQ(ecran.lignes("ligneFond").front()->titre()->text(), QStringLiteral("18:10 \u00B7 Fond de caisse"));
    // The currency is written here as FCFA in one word, after a narrow no-break space.
    EXPECT_EQ(ecran.texte("fond")->text(), QStringLiteral("5\u202F000\u202FFCFA"));
    // An open session has no declaration yet.
    EXPECT_EQ(ecran.texte("declaration"), nullptr);

    // The common data stays as first read: the strip and the availability.
    ecran.db().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-04T07:00:00.000"));
    ecran.db().effacerEtats(QStringLiteral("tables_pull"));
    // A key press takes the same route as a user's choice and makes the combo box emit activated,
    // which setCurrentIndex would not do.
    choix->setFocus();
    QTest::keyClick(choix, Qt::Key_Down);
    // The label is looked up at each attempt and may be missing while the page changes session,
    // hence the null test.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        auto *fond = ecran.texte("fond");
        return fond && fond->text() == QStringLiteral("10\u202F000\u202FFCFA");
    }));
    // Fetched again because the earlier pointer may not have survived the change of session.
    choix = ecran.trouver<QComboBox>(QStringLiteral("session"));
    EXPECT_EQ(choix->currentIndex(), 1);
    // Still the time first read, although the state now says 04/03/2026 07:00: choosing a session
    // does not reload the common data.
    EXPECT_EQ(ecran.texte("aJour")->text(),
              QStringLiteral("Données synchronisées le 03/03/2026 20:00 (consultables sans connexion)."));
    const auto ventes = ecran.lignes("vente");
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0]->titre()->text(), QStringLiteral("09:05 \u00B7 Vente V-1"));
    // Fund of 10 000 plus 2 500 in cash from the morning sale.
    EXPECT_EQ(ecran.texte("especesAttendues")->text(),
              QStringLiteral("Espèces attendues dans le tiroir : 12\u202F500\u202FFCFA"));
}

TEST(BrouillardCaissePage, UneSessionSansVenteAttendSonFond)
{
    EcranBrouillard ecran;
    ecran.donnees.sessionLocale({.uuid = "s-1", .ouverteLe = le(jour, 8), .statut = "ouverte", .fond = 10000});
    // A cancelled sale with 700 in cash: it must neither appear as a line nor add to the expected
    // cash.
    ecran.donnees.venteLocale({"v-annulee", "s-1", le(jour, 9), {{"especes", 700}}, "annulee"});
    ecran.ouvrirBrouillard();
    ASSERT_TRUE(ecran.attendreChargement());

    const auto fond = ecran.lignes("ligneFond");
    ASSERT_EQ(fond.size(), 1u);
    EXPECT_EQ(fond[0]->titre()->text(), QStringLiteral("08:00 \u00B7 Fond de caisse"));
    // The icon has no text to compare, so the same shape is drawn again with the same size and
    // colour and the images are matched.
    EXPECT_TRUE(EcranBrouillard::memeImage(
        fond[0]->icone()->pixmap(),
        icones_brouillard::dessin(icones_brouillard::Forme::cadenasOuvert, 22, QColor(couleurs::marine))));
    EXPECT_TRUE(EcranBrouillard::gras(ecran.texte("fond")));
    ASSERT_NE(ecran.texte("aucuneVente"), nullptr);
    EXPECT_EQ(ecran.texte("aucuneVente")->text(), QStringLiteral("Aucune vente sur cette session."));
    EXPECT_TRUE(ecran.lignes("vente").empty());
    // Only the fund of 10 000 remains; counting the cancelled sale would give 10 700.
    EXPECT_EQ(ecran.texte("especesAttendues")->text(),
              QStringLiteral("Espèces attendues dans le tiroir : 10\u202F000\u202FFCFA"));
    EXPECT_TRUE(EcranBrouillard::gras(ecran.texte("especesAttendues")));
}

TEST(BrouillardCaissePage, ChaqueVenteMontreSesPaiementsSonTotalEtSaPartEnEspeces)
{
    EcranBrouillard ecran;
    // The means by their names, as money; "mobile" is no longer listed.
    for (const auto &[code, nom] : {std::pair{"especes", "Espèces"}, {"carte", "Carte bancaire"}})
        ecran.db().inserer(ecran.db().moyensPaiementLocaux(),
                           MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(code), QString::fromUtf8(nom)));
    ecran.donnees.sessionLocale({.uuid = "s-1", .ouverteLe = le(jour, 8), .statut = "ouverte", .fond = 1000});
    ecran.donnees.venteLocale({"v-1", "s-1", le(jour, 9, 15), {{"carte", 2000}, {"especes", 3000}}});
    ecran.donnees.venteLocale({"v-2", "s-1", le(jour, 10, 0), {{"mobile", 4500}}});
    // A company sale attached to a local session: it joins the two local ones in a single list.
    ecran.donnees.venteSociete("v-3", "s-1", le(jour, 11, 30), {{"especes", 12500}});
    ecran.ouvrirBrouillard();
    ASSERT_TRUE(ecran.attendreChargement());

    // Expected texts of one sale line. especes is nullopt when no part was paid in cash, and the
    // label must then be absent.
    struct Attendue
    {
        QString titre;
        QString paiements;
        QString total;
        std::optional<QString> especes;
    };
    const std::vector<Attendue> attendues = {
        {"09:15 \u00B7 Vente V-1", "Carte bancaire 2\u202F000\u202FFCFA, Espèces 3\u202F000\u202FFCFA", "5\u202F000\u202FFCFA",
         QStringLiteral("dont espèces 3\u202F000\u202FFCFA")},
        {"10:00 \u00B7 Vente V-2", "mobile 4\u202F500\u202FFCFA", "4\u202F500\u202FFCFA", std::nullopt},
        {"11:30 \u00B7 Vente V-3", "Espèces 12\u202F500\u202FFCFA", "12\u202F500\u202FFCFA",
         QStringLiteral("dont espèces 12\u202F500\u202FFCFA")},
    };
    const auto ventes = ecran.lignes("vente");
    ASSERT_EQ(ventes.size(), attendues.size());
    for (size_t i = 0; i < attendues.size(); ++i) {
        const Attendue &a = attendues[i];
        SCOPED_TRACE(a.titre.toStdString());
        EXPECT_EQ(ventes[i]->titre()->text(), a.titre);
        EXPECT_EQ(ventes[i]->sousTitre()->text(), a.paiements);
        QLabel *total = EcranBrouillard::texte(ventes[i], "total");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text(), a.total);
        EXPECT_TRUE(EcranBrouillard::gras(total));
        QLabel *especes = EcranBrouillard::texte(ventes[i], "dontEspeces");
        // Checks presence and absence together, and stops before a missing label could be
        // followed.
        ASSERT_EQ(especes != nullptr, a.especes.has_value());
        if (especes) {
            EXPECT_EQ(especes->text(), *a.especes);
        }
        EXPECT_TRUE(EcranBrouillard::memeImage(ventes[i]->icone()->pixmap(),
                                               icones::dessin(icones::Forme::recu, 22, QColor(couleurs::gris))));
    }
    EXPECT_EQ(ecran.texte("aucuneVente"), nullptr);
    // 1 000 of fund + 3 000 + 12 500 = 16 500. The card and mobile payments are not in the drawer,
    // so they do not count.
    EXPECT_EQ(ecran.texte("especesAttendues")->text(),
              QStringLiteral("Espèces attendues dans le tiroir : 16\u202F500\u202FFCFA"));
}

TEST(BrouillardCaissePage, LaDeclarationCorrigeeEtSesValeursInitiales)
{
    // declare and ecart are the values stored at closing; approuve is the amount of an approved
    // correction, if there is one. The rest is what the page should show.
    struct Cas
    {
        const char *nom;
        std::optional<qint64> approuve;
        qint64 declare;
        qint64 ecart;
        QString declaration;
        bool rouge;
        std::optional<QString> initiale;
    };
    // The expected cash is 50 000. A correction to 48 000 replaces the declared 45 000 and its gap
    // is worked out again: 48 000 - 50 000 = -2 000, while the initial -5 000 moves to the second
    // label. Red marks a gap in either direction, so 500 too much is red and a correction that
    // reaches 50 000 is not.
    const std::vector<Cas> cas = {
        {"corrigee a 48 000", 48000, 45000, -5000,
         QStringLiteral("Déclaré : 48\u202F000\u202FFCFA \u00B7 Écart : -2\u202F000\u202FFCFA"), true,
         QStringLiteral("Déclaré initialement 45\u202F000\u202FFCFA (écart -5\u202F000\u202FFCFA), corrigé 48\u202F000\u202FFCFA")},
        {"corrigee jusqu'a l'equilibre", 50000, 45000, -5000,
         QStringLiteral("Déclaré : 50\u202F000\u202FFCFA \u00B7 Écart : 0\u202FFCFA"), false,
         QStringLiteral("Déclaré initialement 45\u202F000\u202FFCFA (écart -5\u202F000\u202FFCFA), corrigé 50\u202F000\u202FFCFA")},
        {"sans correction et juste", std::nullopt, 50000, 0,
         QStringLiteral("Déclaré : 50\u202F000\u202FFCFA \u00B7 Écart : 0\u202FFCFA"), false, std::nullopt},
        {"sans correction, de l'argent en trop", std::nullopt, 50500, 500,
         QStringLiteral("Déclaré : 50\u202F500\u202FFCFA \u00B7 Écart : 500\u202FFCFA"), true, std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranBrouillard ecran;
        ecran.donnees.sessionLocale({.uuid = "s-1",
                                     .ouverteLe = le(jour, 8),
                                     .fond = 10000,
                                     .declare = c.declare,
                                     .attendu = 50000,
                                     .ecart = c.ecart});
        // 10 000 of fund plus 40 000 in cash agrees with the 50 000 stored as expected.
        ecran.donnees.venteLocale({"v-1", "s-1", le(jour, 9), {{"especes", 40000}}});
        // Without an approved amount no correction is written, and the label with the initial
        // values must not appear.
        if (c.approuve)
            ecran.donnees.regularisation("h-1", "s-1", "approbation", c.approuve,
                                         QStringLiteral("2026-03-04T09:00:00Z"));
        ecran.ouvrirBrouillard(QStringLiteral("s-1"));
        ASSERT_TRUE(ecran.attendreChargement());

        EXPECT_EQ(ecran.texte("especesAttendues")->text(),
                  QStringLiteral("Espèces attendues dans le tiroir : 50\u202F000\u202FFCFA"));
        QLabel *declaration = ecran.texte("declaration");
        ASSERT_NE(declaration, nullptr);
        EXPECT_EQ(declaration->text(), c.declaration);
        EXPECT_EQ(EcranBrouillard::rouge(declaration), c.rouge);
        QLabel *initiale = ecran.texte("declarationInitiale");
        ASSERT_EQ(initiale != nullptr, c.initiale.has_value());
        if (initiale) {
            EXPECT_EQ(initiale->text(), *c.initiale);
            // The smaller look is carried by this property, so the test reads the property rather
            // than a font size.
            EXPECT_EQ(initiale->property("role").toString(), QStringLiteral("petit"));
        }
    }
}

TEST(BrouillardCaissePage, UneSessionHorsDesCinquanteDernieresNeSeChoisitPasMaisSeMontre)
{
    EcranBrouillard ecran;
    ecran.donnees.sessionLocale({.uuid = "s-ancienne", .ouverteLe = le(jour.addDays(-60), 8), .fond = 700});
    // Fifty sessions, from the fixed day back to 49 days before it, all more recent than the one
    // opened 60 days before. The old one is therefore the fifty-first.
    for (int i = 0; i < 50; ++i) {
        // Kept in a named string because the session receives a bare pointer to its characters,
        // which must stay valid during the call.
        const std::string uuid = "s-" + std::to_string(i);
        ecran.donnees.sessionLocale({.uuid = uuid.c_str(), .ouverteLe = le(jour.addDays(-i), 9)});
    }
    ecran.ouvrirBrouillard(QStringLiteral("s-ancienne"));
    ASSERT_TRUE(ecran.attendreChargement());

    auto *choix = ecran.trouver<QComboBox>(QStringLiteral("session"));
    ASSERT_NE(choix, nullptr);
    EXPECT_EQ(choix->count(), 50);
    // -1 is the combo box's value for no current entry: the session shown is not among the fifty,
    // and the selector must not point at another one.
    EXPECT_EQ(choix->currentIndex(), -1);
    EXPECT_EQ(ecran.texte("fond")->text(), QStringLiteral("700\u202FFCFA"));
}

TEST(BrouillardCaissePage, SansSessionIlNYAPasDeBrouillard)
{
    // Two ways to have nothing to show: no session at all, or a uuid that matches none.
    for (const std::optional<QString> &uuid : {std::optional<QString>(), std::optional(QStringLiteral("s-inconnue"))}) {
        SCOPED_TRACE(uuid.value_or(QStringLiteral("depuis le menu")).toStdString());
        EcranBrouillard ecran;
        // Another session exists in the second case, so the test shows that the page does not
        // replace an unknown uuid with the latest session.
        if (uuid)
            ecran.donnees.sessionLocale({.uuid = "s-1", .ouverteLe = le(jour, 8)});
        ecran.ouvrirBrouillard(uuid);
        ASSERT_TRUE(ecran.attendreChargement());
        ASSERT_NE(ecran.texte("ecranVide"), nullptr);
        EXPECT_EQ(ecran.texte("ecranVide")->text(), QStringLiteral("Aucune session de caisse."));
        // The synchronisation strip stays even without a journal, but the selector does not
        // appear, not even when s-1 could be listed.
        EXPECT_NE(ecran.texte("aJour"), nullptr);
        EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("session")), nullptr);
    }
}

} // namespace
