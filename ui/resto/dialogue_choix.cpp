/*
 * Puts a list of choices to the user and hands the answer back to the waiting coroutine. demander
 * builds the dialog over the page's window and awaits modale; a click on an entry writes its nom
 * into _choix before accepting, so the value is in place when the coroutine resumes. Closing
 * without a click leaves _choix empty, which the caller receives as nullopt.
 */
#include "ui/resto/dialogue_choix.h"

#include "ui/commun/modale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DialogueChoix::DialogueChoix(const Question &question, QWidget *parent)
    : QDialog(parent)
    , _enBas(question.enBas)
{
    setObjectName(question.nom);
    setWindowTitle(question.titre);
    setModal(true);
    setMinimumWidth(360);
    auto *pile = new QVBoxLayout(this);
    pile->setContentsMargins(20, 18, 20, 18);
    pile->setSpacing(6);
    auto *titre = new QLabel(question.titre);
    titre->setObjectName(QStringLiteral("titreDialogue"));
    titre->setTextFormat(Qt::PlainText);
    titre->setStyleSheet(QStringLiteral("font-weight: 700;"));
    pile->addWidget(titre);
    if (!question.sousTitre.isEmpty()) {
        auto *sousTitre = new QLabel(question.sousTitre);
        sousTitre->setObjectName(QStringLiteral("sousTitreDialogue"));
        sousTitre->setTextFormat(Qt::PlainText);
        sousTitre->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
        pile->addWidget(sousTitre);
    }
    pile->addSpacing(6);
    for (const Entree &entree : question.entrees) {
        auto *bouton = new QPushButton(entree.libelle);
        bouton->setObjectName(entree.nom);
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could set off
        // an entry, even a destructive one.
        bouton->setAutoDefault(false);
        donnerRole(bouton, Role::texte);
        if (entree.destructif) {
            bouton->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::rouge)));
            bouton->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::rouge).name()));
        }
        // nom is copied into the lambda because the dialog does not keep the question it was built
        // from.
        connect(bouton, &QPushButton::clicked, this, [this, nom = entree.nom] {
            _choix = nom;
            accept();
        });
        pile->addWidget(bouton);
    }
}

void DialogueChoix::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    const QWidget *fenetre = parentWidget();
    if (!_enBas || !fenetre)
        return;
    // Across the bottom of the window, as a sheet rising from it.
    const QRect cadre = fenetre->geometry();
    // The resize comes first: the move below subtracts height(), which must already be the sheet's
    // final height.
    resize(cadre.width(), sizeHint().height());
    move(cadre.left(), cadre.bottom() - height());
}

QCoro::Task<std::optional<QString>> DialogueChoix::demander(QWidget *page, Question question)
{
    QPointer<DialogueChoix> dialogue(new DialogueChoix(question, page->window()));
    // After the wait the dialog may no longer exist, so this test must precede any use of it.
    if (co_await modale(dialogue) == FinModale::disparue)
        co_return std::nullopt;
    co_return dialogue->_choix;
}
