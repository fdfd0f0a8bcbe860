/*
 * Checks the life of a page that reads its data when it first shows: a single read, a failure that
 * can be retried, a new read that keeps the old content meanwhile, and a page destroyed during its
 * read. PageEssai fills in the two hooks: charger awaits the read given by the test and keeps its
 * text, then construireCorps turns that text into a label. The tests follow this path through the
 * read counter and the object names of the child widgets.
 */
#include "socle/widgets/page_chargee.h"

#include "socle/base/api_exception.h"
#include "socle/base/message_utilisateur.h"
#include "socle/widgets/page_titree.h"
#include "tests/support/attendre_que.h"
#include "tests/support/banc_session.h"

#include <QCoroSignal>
#include <QLabel>
#include <QPushButton>

#include <gmock/gmock.h>

#include <functional>

namespace {

// A page whose read is given by the test; it counts its reads and shows what
// the last one returned.
class PageEssai : public PageChargee
{
public:
    explicit PageEssai(std::function<QCoro::Task<QString>()> lire)
        : PageChargee(QStringLiteral("Essai"))
        , _lire(std::move(lire))
    {
        resize(800, 600);
    }

    int lectures = 0;
    QString contenu;

    using PageChargee::montrerSansCharger;
    using PageChargee::recharger;

protected:
    QCoro::Task<> charger() override
    {
        // Counted before the wait, so that a read that fails or is still suspended counts too.
        ++lectures;
        // The result is written into the page, so this assignment must not run once the page has
        // been destroyed.
        contenu = co_await garde()(_lire());
    }

    QWidget *construireCorps() override
    {
        auto *label = new QLabel(contenu);
        label->setObjectName(QStringLiteral("corps"));
        return label;
    }

private:
    std::function<QCoro::Task<QString>()> _lire;
};

// Takes the text by value, so that the coroutine owns its copy.
QCoro::Task<QString> immediat(QString texte)
{
    co_return texte;
}

// An empty string stands for a missing label, a hidden one, or one with no text; a test that must
// tell them apart looks the label up itself.
QString corps(const QWidget &page)
{
    const auto *label = page.findChild<QLabel *>(QStringLiteral("corps"));
    return label && label->isVisible() ? label->text() : QString();
}

TEST(PageChargee, LitUneFoisApresLaPremiereApparition)
{
    PageEssai page([] { return immediat(QStringLiteral("lu")); });
    // Leaves a read the time to start, so that the zero below means something.
    EXPECT_TRUE(nArrivePas([&] { return page.lectures > 0; }, "une lecture"));
    EXPECT_EQ(page.lectures, 0) << "nothing is read before the page shows";
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("chargement")), nullptr);

    page.show();
    ASSERT_TRUE(BancSession::attendreQue([&] { return corps(page) == QStringLiteral("lu"); }));
    // Showing the page again must not read again; only the first appearance does.
    page.hide();
    page.show();
    EXPECT_TRUE(nArrivePas([&] { return page.lectures > 1; }, "une seconde lecture"));
    EXPECT_EQ(page.lectures, 1);
    EXPECT_TRUE(page.estChargee());
}

TEST(PageChargee, UnEchecMontreSaRaisonEtSeReessaie)
{
    bool echoue = true;
    // The co_return makes this lambda a coroutine, so the exception is kept in the task and comes
    // out where charger awaits it, not at the call.
    PageEssai page([&]() -> QCoro::Task<QString> {
        if (echoue)
            throw ApiException::injoignable();
        co_return QStringLiteral("enfin");
    });
    page.show();
    ASSERT_TRUE(BancSession::attendreQue([&] { return page.lectures == 1; }));
    // The counter reaches 1 before the read has failed, so the message needs its own wait.
    ASSERT_TRUE(attendreQue([&] { return page.findChild<QLabel *>(QStringLiteral("messageEchec")) != nullptr; },
                            "le message d'échec"));
    const auto *message = page.findChild<QLabel *>(QStringLiteral("messageEchec"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), messageUtilisateur(ApiException::injoignable()));
    EXPECT_FALSE(page.estChargee());

    // The read captured this flag by reference, so the retry sees the change and succeeds.
    echoue = false;
    auto *reessayer = page.findChild<QPushButton *>(QStringLiteral("reessayer"));
    ASSERT_NE(reessayer, nullptr);
    reessayer->click();
    ASSERT_TRUE(BancSession::attendreQue([&] { return corps(page) == QStringLiteral("enfin"); }));
    EXPECT_EQ(page.lectures, 2);
}

TEST(PageChargee, UneRelectureGardeLAncienCorpsJusquALaNouvelle)
{
    // Its click lets the waiting read finish.
    QPushButton declencheur;
    int numero = 0;
    PageEssai page([&]() -> QCoro::Task<QString> {
        // Each read keeps its own number: the first returns "version 1" at once, the second waits
        // for the click before it returns "version 2".
        const int n = ++numero;
        if (n > 1)
            co_await qCoro(&declencheur, &QPushButton::clicked);
        co_return QStringLiteral("version %1").arg(n);
    });
    page.show();
    ASSERT_TRUE(BancSession::attendreQue([&] { return corps(page) == QStringLiteral("version 1"); }));
    page.recharger();
    // At 2 the second read already waits on the button, since nothing suspends between the count
    // and that wait; the click below therefore cannot come too early.
    ASSERT_TRUE(BancSession::attendreQue([&] { return page.lectures == 2; }));
    EXPECT_EQ(corps(page), QStringLiteral("version 1"));
    declencheur.click();
    ASSERT_TRUE(BancSession::attendreQue([&] { return corps(page) == QStringLiteral("version 2"); }));
}

TEST(PageChargee, UnePageFermeePendantSaLectureNeRecoitRien)
{
    // Its click lets the waiting read finish.
    QPushButton declencheur;
    bool revenue = false;
    auto page = std::make_unique<PageEssai>([&]() -> QCoro::Task<QString> {
        co_await qCoro(&declencheur, &QPushButton::clicked);
        revenue = true;
        co_return QStringLiteral("trop tard");
    });
    page->show();
    // Makes sure that the read has begun before the page is destroyed.
    ASSERT_TRUE(BancSession::attendreQue([&] { return page->lectures == 1; }));
    page.reset();
    declencheur.click();
    EXPECT_TRUE(attendreQue([&] { return revenue; }, "la lecture revenue"));
}

TEST(PageChargee, UnePageSansLectureMontreSonCorpsAussitot)
{
    PageEssai page([] { return immediat(QStringLiteral("jamais")); });
    page.montrerSansCharger();
    page.show();
    EXPECT_TRUE(nArrivePas([&] { return page.lectures > 0; }, "une lecture"));
    EXPECT_EQ(page.lectures, 0);
    // charger never ran, so contenu is still empty and so is the label. The next line checks that
    // the label exists all the same.
    EXPECT_EQ(corps(page), QString());
    EXPECT_NE(page.findChild<QLabel *>(QStringLiteral("corps")), nullptr);
}

} // namespace
