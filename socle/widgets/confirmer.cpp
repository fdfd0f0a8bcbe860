/*
 * Asks for a confirmation in a modal dialog and lets a coroutine await the answer without a nested
 * event loop. confirmer builds the dialog, opens it and awaits Reponse, which listens to the
 * dialog's finished and destroyed signals and resumes the coroutine through a zero timer. The
 * result starts as Rejected, so a dialog destroyed without an answer counts as a refusal.
 */
#include "socle/widgets/confirmer.h"

#include "socle/theme/orvantis_theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <coroutine>
#include <memory>

namespace {

// Waits for the dialog's answer, or for its end when its window goes first.
// It resumes once, from the event loop, never from inside the dialog's own
// signal or destructor.
struct Reponse
{
    QPointer<QDialog> dialogue;
    std::shared_ptr<int> resultat = std::make_shared<int>(QDialog::Rejected);

    // A dialog already gone is not waited for: its signals would never come, and await_resume
    // answers Rejected at once.
    bool await_ready() const { return dialogue.isNull(); }

    void await_suspend(std::coroutine_handle<> suite)
    {
        // Both signals can come from one dialog, and resuming the coroutine twice would be
        // undefined behaviour. The flag is shared because each connection holds its own copy of
        // reprendre.
        auto repris = std::make_shared<bool>(false);
        auto reprendre = [suite, repris] {
            if (std::exchange(*repris, true))
                return;
            QTimer::singleShot(0, [suite] { suite.resume(); });
        };
        QObject::connect(dialogue, &QDialog::finished, [resultat = resultat, reprendre](int valeur) {
            *resultat = valeur;
            reprendre();
        });
        QObject::connect(dialogue, &QObject::destroyed, reprendre);
    }

    int await_resume() const { return *resultat; }
};

QDialog *construire(QWidget *contexte, const QString &titre, const QString &message, const QString &bouton)
{
    // The dialog belongs to contexte's top-level window and is destroyed with it; with a null
    // contexte it has no parent, and confirmer's deleteLater ends it.
    auto *dialogue = new QDialog(contexte ? contexte->window() : nullptr);
    dialogue->setObjectName(QStringLiteral("confirmation"));
    dialogue->setWindowTitle(titre);
    dialogue->setModal(true);
    dialogue->setMinimumWidth(420);

    auto *entete = new QLabel(titre, dialogue);
    entete->setObjectName(QStringLiteral("titreDialogue"));
    entete->setTextFormat(Qt::PlainText);
    auto *texte = new QLabel(message, dialogue);
    texte->setObjectName(QStringLiteral("message"));
    texte->setTextFormat(Qt::PlainText);
    texte->setWordWrap(true);

    auto *annuler = new QPushButton(QStringLiteral("Annuler"), dialogue);
    annuler->setObjectName(QStringLiteral("annuler"));
    donnerRole(annuler, Role::texte);
    auto *confirmation = new QPushButton(bouton, dialogue);
    confirmation->setObjectName(QStringLiteral("confirmer"));
    donnerRole(confirmation, Role::destructif);
    // Enter must not confirm a destructive choice by itself.
    annuler->setAutoDefault(false);
    confirmation->setAutoDefault(false);
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    QObject::connect(confirmation, &QPushButton::clicked, dialogue, &QDialog::accept);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(annuler);
    boutons->addWidget(confirmation);
    auto *disposition = new QVBoxLayout(dialogue);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(14);
    disposition->addWidget(entete);
    disposition->addWidget(texte);
    disposition->addLayout(boutons);
    return dialogue;
}

} // namespace

QCoro::Task<bool> confirmer(QWidget *contexte, QString titre, QString message, QString bouton)
{
    QPointer<QDialog> dialogue = construire(contexte, titre, message, bouton);
    dialogue->open();
    Reponse reponse{dialogue};
    const int resultat = co_await reponse;
    // The window may have taken the dialog with it during the wait. Otherwise it must be deleted
    // here, since answering only hides it.
    if (dialogue)
        dialogue->deleteLater();
    co_return resultat == QDialog::Accepted;
}
