/*
 * Checks which codes the bar code entry hands to its callback and what its field holds afterwards,
 * first alone, then inside the scanner page. Both tests gather the codes in a vector filled by the
 * callback and compare it whole, so a missing, doubled or reordered call fails as well. With the
 * last constructor argument false the text stays in the field; with true the field empties after
 * each code and keeps the focus.
 */
#include "socle/widgets/orvantis_scanner.h"
#include "socle/widgets/saisie_code_barre.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

struct Cas
{
    const char *nom;
    QString texte;
    // Enter in the field, as the hand scanner sends it; else the check-mark button.
    bool parEntree;
    // The calls expected, in order; an empty list means the callback must stay silent.
    std::vector<QString> attendus;
};

TEST(SaisieCodeBarre, ValideLeCodeRogneEtRienPourUnChampVide)
{
    const std::vector<Cas> cas = {
        {"vide", {}, true, {}},
        {"espaces seuls", QStringLiteral("   "), true, {}},
        {"vide par le bouton", {}, false, {}},
        {"espace final de la douchette", QStringLiteral("3017620422003 "), true, {QStringLiteral("3017620422003")}},
        {"retour chariot final", QStringLiteral("3017620422003\r"), false, {QStringLiteral("3017620422003")}},
        {"espaces autour, par le bouton", QStringLiteral("  ABC-12/é  "), false, {QStringLiteral("ABC-12/é")}},
        // No other check: any character, any length.
        {"long et quelconque", QString(300, QLatin1Char('#')), true, {QString(300, QLatin1Char('#'))}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<QString> recus;
        SaisieCodeBarre saisie([&](const QString &code) { recus.push_back(code); }, false);
        saisie.show();
        // Set as text, not typed, so that the final carriage return lands in the field as a
        // character.
        saisie.champ()->setText(c.texte);
        if (c.parEntree)
            QTest::keyClick(saisie.champ(), Qt::Key_Return);
        else
            QTest::mouseClick(saisie.boutonValider(), Qt::LeftButton);
        EXPECT_EQ(recus, c.attendus);
        // Without enContinu the code stays, for the caller to close its page with.
        EXPECT_EQ(saisie.champ()->text(), c.texte);
    }
}

TEST(SaisieCodeBarre, EnContinuDeuxCodesDonnentDeuxAppelsEtLeChampResteVideEtPret)
{
    std::vector<QString> recus;
    OrvantisScanner scanner([&](const QString &code) { recus.push_back(code); }, true);
    scanner.resize(800, 600);
    scanner.show();
    scanner.activateWindow();
    // A widget gets the application's focus only in an active window, so the focus checks below
    // need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scanner));
    auto *champ = scanner.findChild<QLineEdit *>(QStringLiteral("saisie-code-barre"));
    ASSERT_NE(champ, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), champ);
    EXPECT_EQ(scanner.findChild<QToolButton *>(QStringLiteral("valider"))->toolTip(), QStringLiteral("Valider"));

    for (const auto &code : {QStringLiteral("3017620422003"), QStringLiteral("5449000000996")}) {
        // Nothing clears or clicks the field between codes: leftover text would join the second
        // code.
        QTest::keyClicks(champ, code);
        QTest::keyClick(champ, Qt::Key_Return);
        EXPECT_EQ(champ->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), champ);
    }
    EXPECT_THAT(recus, ElementsAre(QStringLiteral("3017620422003"), QStringLiteral("5449000000996")));
}

} // namespace
