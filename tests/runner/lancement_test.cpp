/*
 * Runs executer with small coroutines standing in for the hosted application, and checks the exit
 * code, the error output and the message box according to when the start fails. A failure before
 * the window is shown must give 1 and a message; once it is shown, the code is 0 and the failure
 * only reaches stderr. Timers set before executer is called do the user's part, since the test
 * itself waits inside that call.
 */
#include "runner/host_window.h"
#include "runner/lancement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <gmock/gmock.h>

#include <chrono>
#include <stdexcept>

using testing::HasSubstr;
using testing::Not;

namespace {

// The window is closed at the next turn of the loop, as a person would; it
// notes whether it was still shown then.
void fermerEnsuite(QWidget &fenetre)
{
    QTimer::singleShot(0, &fenetre, [&fenetre] {
        // Visibility is noted before close(), which hides the window; read afterwards it would be
        // false in every case.
        fenetre.setProperty("afficheeALaFermeture", fenetre.isVisible());
        fenetre.close();
    });
}

// The message of a failed start is closed once shown, as a person would; its
// text is kept.
void fermerLeMessage(QWidget &fenetre, QString &texte)
{
    // The test holds no pointer to the message box, so a timer looks for it among the top-level
    // widgets every 10 ms. As a child of the window, the timer also goes away in the cases where
    // no message appears.
    auto *attente = new QTimer(&fenetre);
    QObject::connect(attente, &QTimer::timeout, attente, [attente, &texte] {
        for (QWidget *haut : QApplication::topLevelWidgets()) {
            auto *message = qobject_cast<QMessageBox *>(haut);
            if (!message || message->objectName() != QStringLiteral("echecDemarrage") || !message->isVisible())
                continue;
            texte = message->text();
            attente->stop();
            message->button(QMessageBox::Ok)->click();
            return;
        }
    });
    attente->start(10);
}

QCoro::Task<> echoueDEmblee(QWidget &, QString)
{
    throw std::runtime_error("base introuvable");
    // Never reached, but its presence makes the function a coroutine: the exception is then stored
    // in the task instead of leaving the call directly.
    co_return;
}

QCoro::Task<> echoueApresUneAttente(QWidget &, QString)
{
    // Even a zero delay suspends the coroutine, so the exception is raised from the event loop,
    // after the call has already returned its task.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    throw std::runtime_error("base introuvable");
}

QCoro::Task<> afficheEtEstFermee(QWidget &fenetre, QString)
{
    fenetre.show();
    fermerEnsuite(fenetre);
    co_return;
}

QCoro::Task<> afficheEchoueEtEstFermee(QWidget &fenetre, QString)
{
    fenetre.show();
    // The closing is queued before the throw, so it happens on a later turn of the loop, with the
    // failure already raised.
    fermerEnsuite(fenetre);
    throw std::runtime_error("base introuvable");
    co_return;
}

} // namespace

TEST(Lancement, codeDeSortieSelonLeMomentDeLEchec)
{
    struct Cas
    {
        const char *nom;
        ApplicationHebergee application;
        int code;
        bool echoue;
    };
    const Cas cas[] = {
        {"fermee apres l'affichage", afficheEtEstFermee, 0, false},
        {"echec avant l'affichage", echoueDEmblee, 1, true},
        {"echec avant l'affichage, apres une attente", echoueApresUneAttente, 1, true},
        {"echec apres l'affichage : la fenetre reste jusqu'a sa fermeture", afficheEchoueEtEstFermee, 0, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        HostWindow fenetre;
        // Should the program not end, the window is closed: a failure, not a hang.
        QTimer::singleShot(std::chrono::seconds(30), &fenetre, &QWidget::close);
        QString message;
        fermerLeMessage(fenetre, message);
        testing::internal::CaptureStderr();
        const int code = executer(fenetre, c.application, QStringLiteral("/assets"));
        const std::string erreurs = testing::internal::GetCapturedStderr();

        EXPECT_EQ(code, c.code);
        if (c.code == 1) {
            EXPECT_THAT(erreurs, HasSubstr("Failed to create view controller.\nbase introuvable"));
            EXPECT_FALSE(fenetre.isVisible());
            EXPECT_EQ(message, QStringLiteral("Orvantis n'a pas pu démarrer.\n\nbase introuvable"));
        } else {
            EXPECT_EQ(message, QString());
            EXPECT_THAT(erreurs, Not(HasSubstr("Failed to create view controller.")));
            // True only if the window was still visible when the timer closed it, so a late
            // failure must not have hidden it.
            EXPECT_TRUE(fenetre.property("afficheeALaFermeture").toBool());
        }
        if (c.echoue) {
            EXPECT_THAT(erreurs, HasSubstr("base introuvable"));
        }
    }
}
