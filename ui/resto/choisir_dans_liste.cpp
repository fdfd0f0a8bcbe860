/*
 * Builds a modal dialog with one button per label and waits for it as a coroutine. The clicked row
 * stores its rank in a shared optional and then accepts the dialog; cancelling leaves that
 * optional empty, and its content is the answer.
 */
#include "ui/resto/choisir_dans_liste.h"

#include "ui/commun/modale.h"
#include "socle/theme/orvantis_theme.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QCoro::Task<std::optional<int>> choisirDansListe(QWidget *page, QString nom, QString titre, QStringList libelles)
{
    // Guarded, because the dialog belongs to the window and can be destroyed with it during the
    // wait.
    QPointer<QDialog> dialogue(new QDialog(page->window()));
    dialogue->setObjectName(nom);
    dialogue->setWindowTitle(titre);
    dialogue->setModal(true);
    dialogue->setMinimumWidth(380);
    auto *entete = new QLabel(titre);
    entete->setObjectName(QStringLiteral("titreDialogue"));
    entete->setTextFormat(Qt::PlainText);

    // Shared between the row handlers and this coroutine, which reads it after the dialog has
    // closed.
    auto choix = std::make_shared<std::optional<int>>();
    auto *lignes = new QWidget;
    auto *pile = new QVBoxLayout(lignes);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(4);
    for (int rang = 0; rang < libelles.size(); ++rang) {
        // A button's text is never read as markup.
        auto *ligne = new QPushButton(libelles.at(rang));
        ligne->setObjectName(QStringLiteral("choix"));
        donnerRole(ligne, Role::contour);
        // Push buttons in a dialog otherwise become automatic defaults, and Enter could pick a
        // row.
        ligne->setAutoDefault(false);
        QObject::connect(ligne, &QPushButton::clicked, dialogue.data(), [dialogue, choix, rang] {
            *choix = rang;
            dialogue->accept();
        });
        pile->addWidget(ligne);
    }
    // Keeps a short list at the top instead of spreading its rows.
    pile->addStretch();
    auto *defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(lignes);

    auto *annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("annuler"));
    donnerRole(annuler, Role::texte);
    annuler->setAutoDefault(false);
    QObject::connect(annuler, &QPushButton::clicked, dialogue.data(), &QDialog::reject);

    auto *disposition = new QVBoxLayout(dialogue.data());
    disposition->setContentsMargins(20, 18, 20, 18);
    disposition->setSpacing(12);
    disposition->addWidget(entete);
    disposition->addWidget(defilement, 1);
    disposition->addWidget(annuler, 0, Qt::AlignRight);

    if (co_await modale(dialogue) == FinModale::disparue)
        co_return std::nullopt;
    co_return *choix;
}
