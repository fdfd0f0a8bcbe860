/*
 * Offers sharing and printing of a document from a tool button's menu. A chosen entry goes by its
 * data string to _faire, which builds the document and starts the matching output as a coroutine.
 * Failures come back through lancerSortie, which turns them into a red message on the window if it
 * still exists.
 */
#include "ui/commun/menu_document.h"

#include "socle/widgets/action_page.h"
#include "documents/document_simple.h"
#include "ui/commun/sortie_document.h"
#include "socle/widgets/icones.h"
#include "socle/base/message_utilisateur.h"
#include "data/orvantis_exception.h"
#include "socle/widgets/snack.h"
#include "socle/theme/orvantis_theme.h"

#include <QMenu>
#include <QPointer>

QCoro::Task<> lancerSortie(QPointer<QWidget> fenetre, std::function<QCoro::Task<>()> action)
{
    // The failure is returned as a value instead of thrown, so callers can drop the task without
    // losing the error.
    const std::exception_ptr echec = co_await echecDeTache(std::move(action));
    // The window may have been destroyed during the wait; the QPointer is then null and the
    // message is skipped.
    if (echec && fenetre)
        afficherSnack(fenetre, texteActionImpossible(echec), Role::erreur);
}

QString texteActionImpossible(const std::exception_ptr &erreur)
{
    // The general text is set first and stays unless one of the handlers below replaces it.
    QString texte = messageUtilisateur(std::exception());
    // Anything that is not an exception of the library keeps the general text.
    echecDe([&] {
        try {
            // Rethrowing is the way to get at the exception's type. The pointer must not be null
            // here, which lancerSortie checks before calling.
            std::rethrow_exception(erreur);
        } catch (const OrvantisException &refus) {
            // Caught ahead of std::exception so that its own message() is shown rather than
            // what().
            texte = refus.message();
        } catch (const std::exception &autre) {
            texte = QString::fromUtf8(autre.what());
        }
    });
    return QStringLiteral("Action impossible : ") + texte;
}

MenuDocument::MenuDocument(Construire construire, QWidget *parent)
    : QToolButton(parent)
    , _construire(std::move(construire))
{
    setObjectName(QStringLiteral("menuDocument"));
    setToolTip(QStringLiteral("Partager ou imprimer"));
    setIcon(icones::icone(icones::Forme::imprimer, QColor(couleurs::surCouleur)));
    setIconSize(QSize(24, 24));
    setStyleSheet(QStringLiteral("padding: 8px;"));
    setCursor(Qt::PointingHandCursor);

    auto *choix = new QMenu(this);
    choix->setObjectName(QStringLiteral("choixDocument"));
    // A styled item draws its text in the button colour, white here: the
    // colours are given with the rows' height.
    choix->setStyleSheet(QStringLiteral("QMenu { background: %3; padding: 4px 0; }"
                                        "QMenu::item { color: %1; min-height: 48px; padding: 0 24px 0 28px; }"
                                        "QMenu::item:selected { background: %2; }"
                                        "QMenu::icon { left: 12px; }")
                             .arg(QColor(couleurs::texteChip).name(), texteCss(couleurs::voile::selection), texteCss(couleurs::surface)));
    const QColor couleur(couleurs::marine);
    // The data strings, not the visible labels, tell _faire what to do; "partager" must stay the
    // same in both places.
    choix->addAction(icones::icone(icones::Forme::partager, couleur), QStringLiteral("Partager (PDF)"))
        ->setData(QStringLiteral("partager"));
    choix->addAction(icones::icone(icones::Forme::imprimer, couleur), QStringLiteral("Imprimer"))
        ->setData(QStringLiteral("imprimer"));
    connect(choix, &QMenu::triggered, this, [this](QAction *entree) { _faire(entree->data().toString()); });
    // popup expects screen coordinates, so the button's lower left corner is mapped first and the
    // menu opens just under it.
    connect(this, &QToolButton::clicked, choix, [this, choix] { choix->popup(mapToGlobal(rect().bottomLeft())); });
}

void MenuDocument::_faire(const QString &action)
{
    QPointer<QWidget> fenetre = window();
    // The task runs on after this method returns, so the lambda takes copies and never this: the
    // button may be deleted while the output is under way.
    lancerSortie(fenetre, [fenetre, construire = _construire, action]() -> QCoro::Task<> {
        // Built afresh for each choice, and inside the task, so that an exception from construire
        // is reported like a failure of the output itself.
        const DocumentSimple document = construire();
        // Any value other than "partager" prints, so a third menu entry would need its own test
        // here.
        if (action == QLatin1String("partager"))
            co_await partagerDocument(fenetre, document);
        else
            co_await imprimerDocument(fenetre, document);
    });
}
