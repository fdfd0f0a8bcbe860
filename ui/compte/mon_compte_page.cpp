/*
 * Lays out the account page: the company line, the fingerprint block, then the lines that lead to
 * other pages. Only the company name is read from the session here; _reconstruire refreshes it at
 * the end of construction and on each change signal. The session is passed by reference to the
 * block and to the pages opened, so it must outlive them all.
 */
#include "ui/compte/mon_compte_page.h"

#include "ui/compte/bloc_empreinte.h"
#include "ui/compte/changer_identifiant_page.h"
#include "ui/compte/changer_mot_de_passe_page.h"
#include "socle/widgets/icones.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "ui/compte/support_page.h"
#include "socle/widgets/texte_simple.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace {

QPixmap dessinMarine(icones::Forme forme)
{
    return icones::dessin(forme, 24, QColor(couleurs::marine));
}

} // namespace

MonComptePage::MonComptePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _societe(new LigneCompte(dessinMarine(icones::Forme::boutique), QString(), QStringLiteral("Votre société")))
{
    setObjectName(QStringLiteral("monCompte"));
    auto *page = new PageTitree(QStringLiteral("Mon compte"), this);
    auto *contenu = page->contenu();
    contenu->setSpacing(4);

    _societe->setObjectName(QStringLiteral("societe"));
    // It names the company and leads nowhere.
    _societe->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse does not stop the keyboard, so the line is taken out of the Tab order
    // too.
    _societe->setFocusPolicy(Qt::NoFocus);
    _societe->setCursor(Qt::ArrowCursor);
    _societe->titre()->setStyleSheet(QStringLiteral("font-weight: 600;"));
    contenu->addWidget(_societe);

    auto *separateur = new QFrame;
    separateur->setFrameShape(QFrame::HLine);
    separateur->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::bordure).name()));
    contenu->addWidget(separateur);
    contenu->addWidget(new BlocEmpreinte(session, this));

    // The function captures the controller itself, not the constructor's parameter, so it still
    // works after the constructor returns. It makes the page without a parent, which leaves
    // ownership to its caller.
    contenu->addWidget(ligneVersPage(QStringLiteral("changerMotDePasse"), icones::Forme::motDePasseReinitialise,
                                     QStringLiteral("Changer mon mot de passe"),
                                     QStringLiteral("Les autres appareils devront se reconnecter"),
                                     [&session] { return new ChangerMotDePassePage(session); }));
    contenu->addWidget(ligneVersPage(QStringLiteral("changerIdentifiant"), icones::Forme::badge,
                                     QStringLiteral("Changer mon identifiant"), QString(),
                                     [&session] { return new ChangerIdentifiantPage(session); }));
    contenu->addWidget(ligneVersPage(QStringLiteral("support"), icones::Forme::support,
                                     QStringLiteral("Aide et support"),
                                     QStringLiteral("Écrire au support, suivre mes tickets"),
                                     [&session] { return new SupportPage(session); }));
    contenu->addSpacing(12);
    auto *note = texteSimple(QStringLiteral("note"), Role::petit,
                             QStringLiteral("Ces actions nécessitent une connexion Internet."));
    note->setContentsMargins(12, 0, 12, 0);
    contenu->addWidget(note);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    // With this as the receiver, Qt drops the connection when the page is destroyed.
    connect(&_session, &SessionController::change, this, &MonComptePage::_reconstruire);
    // The line was created with an empty title, and no signal has filled it yet.
    _reconstruire();
}

void MonComptePage::_reconstruire()
{
    const auto &nom = _session.societeNom();
    // The fallback stands in for a missing name only; a name that is present but empty is shown as
    // it is.
    _societe->titre()->setText(nom ? *nom : QStringLiteral("Société"));
}
