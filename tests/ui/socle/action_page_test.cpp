/*
 * Pins down how a failure in a user action becomes a message. lancerAction runs a coroutine for a
 * widget, reussir runs an immediate step and says whether it succeeded, and both show a failure as
 * a red snack; echecDe and echecDeTache hand it back as an exception_ptr instead. An ended session
 * is a failure without a message, and an exception of unknown type gets a general sentence. The
 * last tests cover the snack itself: one at a time, plain text, clear of the buttons below.
 */
#include "socle/widgets/action_page.h"
#include "tests/support/attendre_que.h"
#include "socle/base/api_exception.h"
#include "socle/base/message_utilisateur.h"
#include "tests/support/banc_session.h"
#include "socle/base/operation_interrompue_exception.h"
#include "socle/widgets/snack.h"

#include <QCoroTimer>
#include <QLabel>
#include <QPushButton>

#include <string_view>

#include <gmock/gmock.h>

namespace {

// Null when the window has no snack, which the tests rely on to tell silence from a message.
QLabel *snack(QWidget &fenetre)
{
    return fenetre.findChild<QLabel *>(QStringLiteral("snack"));
}

struct Cas
{
    const char *nom;
    // Returns for success or throws the failure under test.
    std::function<void()> echec;
    // The red snack's text; none when nothing is shown.
    std::optional<QString> attendu;
};

TEST(LancerAction, UnEchecSAfficheEnRougeEtNeRemontePasDansQt)
{
    // Texts meant for the user pass through unchanged, whereas "boom" must not: a plain
    // std::runtime_error is replaced by the general sentence.
    const std::vector<Cas> cas = {
        {"succes", [] {}, std::nullopt},
        {"serveur injoignable", [] { throw ApiException::injoignable(); }, messageUtilisateur(ApiException::injoignable())},
        {"refus du serveur", [] { throw ApiException(422, QStringLiteral("Nom deja pris.")); },
         QStringLiteral("Nom deja pris.")},
        {"erreur du systeme", [] { throw OrvantisException(QStringLiteral("x"), QStringLiteral("Texte clair.")); },
         QStringLiteral("Texte clair.")},
        {"session terminee", [] { throw OperationInterrompueException(); }, std::nullopt},
        {"inattendue", [] { throw std::runtime_error("boom"); }, QStringLiteral("Une erreur inattendue est survenue.")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        QWidget fenetre;
        fenetre.resize(800, 600);
        fenetre.show();
        bool finie = false;
        lancerAction(&fenetre, [&]() -> QCoro::Task<> {
            // Suspends first, so the exception is thrown after lancerAction has returned, when no
            // caller is left to catch it.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            // Set before echec, because nothing after a throw would run.
            finie = true;
            c.echec();
        });
        ASSERT_TRUE(BancSession::attendreQue([&] { return finie; }));
        // Waiting for finie shows that the action ran; this second wait leaves time for the snack
        // to appear. In the silent cases it holds as soon as there is none.
        ASSERT_TRUE(attendreQue([&] { return c.attendu.has_value() == (snack(fenetre) != nullptr); }, "le message d'échec"));
        if (!c.attendu) {
            EXPECT_EQ(snack(fenetre), nullptr);
            continue;
        }
        ASSERT_NE(snack(fenetre), nullptr);
        EXPECT_EQ(snack(fenetre)->text(), *c.attendu);
        EXPECT_EQ(snack(fenetre)->property("role").toString(), QStringLiteral("erreur"));
        EXPECT_TRUE(snack(fenetre)->isVisible());
    }
}

TEST(LancerAction, UnePageFermeePendantLAttenteNeRecoitRien)
{
    auto page = std::make_unique<QWidget>();
    // Lives in the test, not in the page, so the coroutine can still write to it after the page is
    // destroyed.
    bool finie = false;
    lancerAction(page.get(), [&]() -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        finie = true;
        throw ApiException::injoignable();
    });
    // Destroyed while the coroutine sleeps. The failure then arrives with no widget to show it on,
    // and the test passes if reporting it does not touch the deleted page.
    page.reset();
    ASSERT_TRUE(BancSession::attendreQue([&] { return finie; }));
}

TEST(Reussir, UneEtapeImmediateMontreSonEchecEnRougeEtDitSiElleAReussi)
{
    // The same failures as a flow's, through the one door, at once.
    const std::vector<Cas> cas = {
        {"succes", [] {}, std::nullopt},
        {"refus du systeme", [] { throw OrvantisException(QStringLiteral("x"), QStringLiteral("Stock insuffisant.")); },
         QStringLiteral("Stock insuffisant.")},
        {"session terminee", [] { throw OperationInterrompueException(); }, std::nullopt},
        {"inattendue", [] { throw std::runtime_error("boom"); }, QStringLiteral("Une erreur inattendue est survenue.")},
        {"hors de la bibliotheque", [] { throw 42; }, QStringLiteral("Une erreur inattendue est survenue.")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        QWidget fenetre;
        fenetre.resize(800, 600);
        fenetre.show();
        // Taken from the name because attendu cannot tell: an ended session shows nothing either,
        // yet it counts as a failure and reussir must return false.
        const bool succes = std::string_view(c.nom) == "succes";

        EXPECT_EQ(reussir(&fenetre, c.echec), succes);
        // Runs the step a second time, through the function that returns the failure; null means
        // it succeeded.
        EXPECT_EQ(echecDe(c.echec) == nullptr, succes);

        // The bar is shown at once, with nothing left for the event loop.
        if (!c.attendu) {
            EXPECT_TRUE(nArrivePas([&] { return snack(fenetre) != nullptr; }, "un message"));
            continue;
        }
        ASSERT_NE(snack(fenetre), nullptr);
        EXPECT_EQ(snack(fenetre)->text(), *c.attendu);
        EXPECT_EQ(snack(fenetre)->property("role").toString(), QStringLiteral("erreur"));
    }
}

TEST(SignalerEchec, LePrefixePrecedeLeTexteEtUnePageAbsenteNeRecoitRien)
{
    QWidget fenetre;
    fenetre.resize(800, 600);
    fenetre.show();
    const auto refus = std::make_exception_ptr(OrvantisException(QStringLiteral("x"), QStringLiteral("Disque plein.")));
    signalerEchec(&fenetre, refus, QStringLiteral("Partage impossible : "));
    ASSERT_NE(snack(fenetre), nullptr);
    EXPECT_EQ(snack(fenetre)->text(), QStringLiteral("Partage impossible : Disque plein."));
    // A null page must be accepted and simply ignored, for callers whose page has already gone.
    signalerEchec(nullptr, refus);
}

TEST(EchecDeTache, LaTacheQuiEchoueRendSonEchecSansLeLancer)
{
    std::exception_ptr echec;
    bool fini = false;
    // A test body cannot co_await, so this coroutine does it and leaves the result in the locals.
    // The lambda is named because its captures must outlive the suspension.
    const auto attendre = [&](std::function<QCoro::Task<>()> tache) -> QCoro::Task<> {
        echec = co_await echecDeTache(std::move(tache));
        fini = true;
    };
    attendre([]() -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw ApiException::injoignable();
    });
    ASSERT_TRUE(BancSession::attendreQue([&] { return fini; }));
    ASSERT_NE(echec, nullptr);
    EXPECT_EQ(texteEchec(echec), messageUtilisateur(ApiException::injoignable()));
    EXPECT_FALSE(estInterruption(echec));

    // Reset, or the next wait would end at once on the first run's flag. echec still holds the
    // earlier failure, so finding it null proves that the successful task overwrote it.
    fini = false;
    attendre([]() -> QCoro::Task<> { co_await QCoro::sleepFor(std::chrono::milliseconds(1)); });
    ASSERT_TRUE(BancSession::attendreQue([&] { return fini; }));
    EXPECT_EQ(echec, nullptr);
}

TEST(Snack, UnNouveauMessagePrendLaPlaceDuPrecedent)
{
    QWidget fenetre;
    fenetre.resize(800, 600);
    fenetre.show();
    afficherSnack(&fenetre, QStringLiteral("Enregistre."));
    afficherSnack(&fenetre, QStringLiteral("<i>Supprime</i>"), Role::erreur);
    // Carries out pending deleteLater calls now; otherwise a replaced snack awaiting deletion
    // could still be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto snacks = fenetre.findChildren<QLabel *>(QStringLiteral("snack"));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks.front()->text(), QStringLiteral("<i>Supprime</i>"));
    // Markup in a message must appear as typed, not be rendered.
    EXPECT_EQ(snacks.front()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(fenetre.rect().contains(snacks.front()->geometry()));
}

// A page's primary button sits where the message used to land, bottom centre.
TEST(Snack, LeMessageNeCouvrePasLesBoutonsDuBas)
{
    QWidget fenetre;
    fenetre.resize(1280, 720);
    auto *enregistrer = new QPushButton(QStringLiteral("Enregistrer"), &fenetre);
    enregistrer->setGeometry(360, 640, 560, 48);
    auto *annuler = new QPushButton(QStringLiteral("Annuler"), &fenetre);
    // The two buttons fill heights 580 to 627 and 640 to 687. A snack across the same columns must
    // end above 580, and the last check wants its bottom at 500 or lower on the screen, so it
    // stays just over the buttons.
    annuler->setGeometry(360, 580, 560, 48);
    fenetre.show();
    afficherSnack(&fenetre, QStringLiteral("Dépense enregistrée."));

    auto *snack = fenetre.findChild<QLabel *>(QStringLiteral("snack"));
    ASSERT_NE(snack, nullptr);
    EXPECT_TRUE(fenetre.rect().contains(snack->geometry()));
    EXPECT_FALSE(snack->geometry().intersects(enregistrer->geometry()));
    EXPECT_FALSE(snack->geometry().intersects(annuler->geometry()));
    EXPECT_GE(snack->geometry().bottom(), 500) << "not sent to the top of the window";
}

} // namespace
