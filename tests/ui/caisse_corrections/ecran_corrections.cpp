/*
 * Sets up the data and the screen that the closing correction tests work on, then gives them ways
 * to find cards, type and answer the reason dialog. Local rows go straight into the database,
 * while requests waiting for a decision go to the test server, so the pages read each from its
 * usual side. Lookups start from the page on top, so a test must open a page before using them.
 * The waiting helpers look again after the wait and return what is there, even if the awaited
 * state never came.
 */
#include "tests/ui/caisse_corrections/ecran_corrections.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/caisse/carte_correction.h"
#include "ui/caisse/correction_cloture_session_page.h"
#include "ui/caisse/corrections_cloture_page.h"
#include "tests/support/devises_essai.h"
#include "socle/widgets/ecran_vide.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

const QStringList EcranCorrections::tousLesDroits = {droits::caisse_regularisation_view,
                                                     droits::caisse_regularisation_demander,
                                                     droits::caisse_regularisation_approuver};

// serveur is built on the bench of the base class, which exists by then because bases are
// constructed before members. The rights table is emptied before granting, so the session holds
// the given rights and no others.
EcranCorrections::EcranCorrections(const QStringList &droits)
    : serveur(banc.serveur)
{
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
}

// The opening is set eight hours before the closing: hour 18 gives 10:00 the same day, and an hour
// below 8 falls on the day before. An empty declare or ecart is stored as absent, not as zero.
void EcranCorrections::sessionFermee(const char *uuid, std::optional<qint64> declare, std::optional<qint64> ecart,
                                     int heure, const char *magasin)
{
    const QDateTime fermeeLe(QDate(2026, 3, 28), QTime(heure, 0));
    db().inserer(db().sessionsCaisseLocales(), SessionCaisseLocale({.uuid = QString::fromUtf8(uuid),
                                                                    .magasinCode = QString::fromUtf8(magasin),
                                                                    .deviseCode = QStringLiteral("XOF"),
                                                                    .fondInitialMineur = 0,
                                                                    .statut = QStringLiteral("fermee"),
                                                                    .ouverteLe = fermeeLe.addSecs(-8 * 3600),
                                                                    .fermeeLe = fermeeLe,
                                                                    .declareMineur = declare,
                                                                    .ecartMineur = ecart}));
}

// autres carries the columns that depend on the action; the four ids and the action are the ones a
// step must have.
void EcranCorrections::etape(const char *uuid, const char *sessionUuid, const char *regularisationUuid,
                             const char *action, RegularisationsHistoriqueLocalesCompanion autres)
{
    db().inserer(db().regularisationsHistoriqueLocales(),
                 RegularisationsHistoriqueLocalesCompanion::insert(
                     QString::fromUtf8(uuid), QString::fromUtf8(sessionUuid), QString::fromUtf8(regularisationUuid),
                     QString::fromUtf8(action), std::move(autres)));
}

void EcranCorrections::enEuros()
{
    // The currency's row goes in first, so the company never names a base currency that has no
    // row. The update touches the currency of company SOC and leaves its other columns alone.
    db().inserer(db().devisesLocales(), eur);
    db().mettreAJour(db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                     db().societesLocales().code().egal(QStringLiteral("SOC")));
}

// Both gaps are worked out against a fixed expected amount of 100000, so a test picks the gap
// through the amount: 98500 gives -1500 and 103500 gives 3500.
void EcranCorrections::demande(const char *uuid, double avant, double corrige, const char *motif,
                               bool exigeSuperieur)
{
    nlohmann::ordered_json demande = {{"uuid", uuid},        {"session_uuid", "s-autre"},
                                      {"montant_avant", avant}, {"montant_corrige", corrige},
                                      {"ecart_avant", avant - 100000}, {"ecart_apres", corrige - 100000},
                                      {"motif", motif}};
    // The key is left out when false, so ordinary requests also check that the page copes without
    // it.
    if (exigeSuperieur)
        demande["exige_superieur"] = true;
    serveur.ajouter(std::move(demande));
}

void EcranCorrections::couperReseau()
{
    serveur.couper();
    // The push is dropped by a rule of its own. It cuts the connection instead of answering with
    // an error, as the sync service is expected to report the network as missing.
    banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"),
                               [](const RequeteRecue &) { return ReponseEssai{.couper = true}; });
}

// A new page each time: calling it again is how a test reads the list afresh.
void EcranCorrections::ouvrirListe()
{
    afficher(new CorrectionsCloturePage(banc.controleur()));
}

void EcranCorrections::ouvrirFiche(const char *sessionUuid)
{
    afficher(new CorrectionClotureSessionPage(banc.controleur(), QString::fromUtf8(sessionUuid)));
}

void EcranCorrections::ongletAApprouver()
{
    // Tab 1 is the approval tab. The list has to be on top, since a sheet has no such tab bar to
    // find.
    sommet()->findChild<QTabBar *>(QStringLiteral("onglets"))->setCurrentIndex(1);
}

std::vector<CarteCorrection *> EcranCorrections::cartes(const char *nom) const
{
    std::vector<CarteCorrection *> trouvees;
    // Only the cards carry these names: the cast holds.
    for (QFrame *carte : sommet()->findChildren<QFrame *>(QLatin1StringView(nom)))
        trouvees.push_back(static_cast<CarteCorrection *>(carte));
    return trouvees;
}

std::vector<CarteCorrection *> EcranCorrections::attendreDemandes(size_t nombre) const
{
    // Waits for the exact number, so going from 2 cards to 1 is seen once the old ones are gone.
    // After a timeout the returned size differs, which is why callers check it before reading a
    // card.
    BancSession::attendreQue([&] { return cartes("demande").size() == nombre; });
    return cartes("demande");
}

QString EcranCorrections::attendreTexteVide() const
{
    // The sessions tab can show an empty label of the same name, so the search starts inside the
    // approval tab.
    const auto vide = [&]() -> QLabel * {
        QWidget *onglet = sommet()->findChild<QWidget *>(QStringLiteral("aApprouver"));
        return onglet ? onglet->findChild<QLabel *>(QStringLiteral("ecranVide")) : nullptr;
    };
    BancSession::attendreQue([&] { return vide() != nullptr; });
    return vide() ? vide()->text() : QString();
}

QLineEdit *EcranCorrections::saisie(const char *nom) const
{
    return sommet()->findChild<QLineEdit *>(QLatin1StringView(nom));
}

QPushButton *EcranCorrections::bouton(const char *nom) const
{
    return sommet()->findChild<QPushButton *>(QLatin1StringView(nom));
}

void EcranCorrections::taper(const char *champ, const QString &texte)
{
    QLineEdit *ligne = saisie(champ);
    // A failed ASSERT leaves this helper and not the test, which goes on with the failure
    // recorded.
    ASSERT_NE(ligne, nullptr);
    // The old text is selected and erased by key, then the new one typed, so the field reacts as
    // it would to a user, which setText would not ensure.
    ligne->selectAll();
    QTest::keyClick(ligne, Qt::Key_Backspace);
    QTest::keyClicks(ligne, texte);
}

QString EcranCorrections::texte(const char *nom) const
{
    QLabel *label = sommet()->findChild<QLabel *>(QLatin1StringView(nom));
    // A missing label and an empty one give the same result, so an empty text is enough to say
    // that a notice is not shown.
    return label ? label->text() : QString();
}

void EcranCorrections::motifDuRefus(const std::optional<QString> &motif)
{
    QDialog *fenetre = dialogue("dialogueTexte");
    ASSERT_NE(fenetre, nullptr);
    if (!motif) {
        presser(fenetre, "annuler");
        return;
    }
    // Typed into the field as it stands, without clearing it first, unlike taper.
    QTest::keyClicks(fenetre->findChild<QPlainTextEdit *>(QStringLiteral("texte")), *motif);
    presser(fenetre, "valider");
}
