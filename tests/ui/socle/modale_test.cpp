/*
 * Checks that awaiting modale tells how a dialog ended and resumes the caller while the dialog can
 * still be read. suivre stores the outcome and then the dialog's name; the test ends the dialog
 * from outside, waits for the outcome, and last waits for the dialog to be deleted.
 */
#include "tests/support/banc_session.h"
#include "ui/commun/modale.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Follows the dialog without blocking, as a page's flow does, and reads what
// the dialog holds right after its end.
QCoro::Task<> suivre(QDialog *dialogue, std::optional<FinModale> &fin, QString &lu)
{
    // Nothing suspends between these two lines, so once the test sees fin, lu is filled too.
    fin = co_await modale(dialogue);
    lu = dialogue->objectName();
}

TEST(Modale, DitCommentLeDialogueFinitEtLeLaisseLireAvantDeLeSupprimer)
{
    struct Cas
    {
        const char *nom;
        std::function<void(QDialog &dialogue)> geste;
        FinModale attendue;
    };
    const std::vector<Cas> cas = {
        {"accepte", [](QDialog &d) { d.accept(); }, FinModale::acceptee},
        {"Echap", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, FinModale::refusee},
        {"fermeture", [](QDialog &d) { d.close(); }, FinModale::refusee},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        auto fenetre = std::make_unique<QWidget>();
        fenetre->resize(400, 300);
        fenetre->show();
        // The pointer turns null when the dialog is destroyed. The window is still alive at the
        // last check, so that deletion cannot come from the parent.
        QPointer<QDialog> dialogue = new QDialog(fenetre.get());
        dialogue->setObjectName(QStringLiteral("choix"));
        std::optional<FinModale> fin;
        QString lu;
        auto suivi = suivre(dialogue, fin, lu);
        ASSERT_TRUE(dialogue->isVisible());
        EXPECT_TRUE(dialogue->isModal());
        EXPECT_FALSE(fin);

        c.geste(*dialogue);
        ASSERT_TRUE(BancSession::attendreQue([&] { return fin.has_value(); }));
        EXPECT_EQ(*fin, c.attendue);
        EXPECT_EQ(lu, QStringLiteral("choix"));
        EXPECT_TRUE(BancSession::attendreQue([&] { return dialogue.isNull(); }));
    }
}

} // namespace
