/*
 * Lists the held carts in a modal sheet and returns the one picked, along with whether its
 * deletion was asked for. demander creates the sheet and waits for it; a click goes through
 * _choisir, which stores the choice and closes the sheet, and demander then reads it back. Nothing
 * is deleted here: the answer goes to the caller.
 */
#include "ui/caisse/feuille_attentes.h"

#include "ui/commun/modale.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/icones.h"
#include "domain/monnaie.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/base/traduction.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

FeuilleAttentes::FeuilleAttentes(const std::vector<PanierAttenteLocal> &attentes, const Monnaie &monnaie,
                                 QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("feuilleAttentes"));
    setWindowTitle(traduction::tr(QStringLiteral("Ventes en attente")));
    setModal(true);
    setMinimumWidth(460);
    auto *entete = new QLabel(traduction::tr(QStringLiteral("Ventes en attente")), this);
    entete->setObjectName(QStringLiteral("titreDialogue"));
    entete->setTextFormat(Qt::PlainText);
    entete->setStyleSheet(QStringLiteral("font-weight: 700;"));

    auto *lignes = new QWidget;
    auto *pile = new QVBoxLayout(lignes);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(2);
    for (const PanierAttenteLocal &attente : attentes) {
        auto *ligne = new LigneCompte(icones::dessin(icones::Forme::boutique, 24, QColor(couleurs::marine)),
                                      attente.libelle(), monnaie.formater(attente.totalMineur()));
        ligne->setObjectName(QStringLiteral("attente"));
        auto *corbeille = new QToolButton;
        corbeille->setObjectName(QStringLiteral("supprimer"));
        corbeille->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::rouge)));
        corbeille->setIconSize(QSize(20, 20));
        corbeille->setAutoRaise(true);
        corbeille->setToolTip(traduction::tr(QStringLiteral("Supprimer")));
        // The bin sits inside the row but is a button that takes its own mouse clicks, so pressing
        // it does not also click the row and choose the cart.
        ligne->ajouterFin(corbeille);
        // The lambdas run after the constructor has returned, so they hold a copy of the uuid and
        // not a reference into the caller's vector.
        const QString uuid = attente.uuid();
        connect(ligne, &LigneCompte::clicked, this, [this, uuid] { _choisir(uuid, false); });
        connect(corbeille, &QToolButton::clicked, this, [this, uuid] { _choisir(uuid, true); });
        pile->addWidget(ligne);
    }
    // Takes up the spare height, so that a few rows stay together at the top instead of spreading
    // over the sheet.
    pile->addStretch();
    auto *defilement = new QScrollArea;
    // Lets the list follow the width of the scroll area; without it the inner widget would keep
    // its own size.
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(lignes);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(20, 18, 20, 18);
    disposition->setSpacing(12);
    disposition->addWidget(entete);
    disposition->addWidget(defilement, 1);
}

// A click on the row passes false, one on its bin true. The choice must be stored before accept(),
// which ends the wait in demander.
void FeuilleAttentes::_choisir(const QString &uuid, bool supprimer)
{
    _choix = Choix{uuid, supprimer};
    accept();
}

// The carts and the currency are taken by value because a coroutine can outlive the call that
// started it, and references could dangle across the co_await.
QCoro::Task<std::optional<FeuilleAttentes::Choix>> FeuilleAttentes::demander(QWidget *page,
                                                                           std::vector<PanierAttenteLocal> attentes,
                                                                           Monnaie monnaie)
{
    // The sheet is a child of the page's window and can be destroyed with it during the wait.
    // QPointer then turns null, and the disparue result returns no choice before feuille is
    // dereferenced.
    QPointer<FeuilleAttentes> feuille(new FeuilleAttentes(attentes, monnaie, page->window()));
    if (co_await modale(feuille) == FinModale::disparue)
        co_return std::nullopt;
    co_return feuille->_choix;
}
