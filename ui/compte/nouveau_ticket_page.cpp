/*
 * Builds the form for a support ticket (category, subject, message) and sends it once the text
 * passes its length checks. A click on the button starts _envoyer(), which checks the fields,
 * copies what the request needs and hands the request to envoyerFormulaire(). _etat holds the busy
 * flag and the error, and _reconstruire() copies both to the widgets, so it has to run after a
 * change to either. On success the page emits envoye(), then closes.
 */
#include "ui/compte/nouveau_ticket_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "ui/compte/envoi_formulaire.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/erreur_texte.h"
#include "ui/commun/fermer_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/compte_en_ligne.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "ui/compte/ticket_support.h"
#include "ui/commun/segments.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString couleur(QRgb valeur)
{
    return QColor(valeur).name();
}

// The colours go in by number, not by position: %4, the fourth argument, is the background
// although it stands first in the text.
QString styleMessage()
{
    return QStringLiteral("QPlainTextEdit { background: %4; color: %1; border: 1px solid %2; border-radius: 12px; "
                          "padding: 6px 8px; font-size: 15px; }"
                          "QPlainTextEdit:focus { border: 2px solid %3; }")
        .arg(couleur(couleurs::texteChip), couleur(couleurs::bordure), couleur(couleurs::marine), texteCss(couleurs::surface));
}

} // namespace

NouveauTicketPage::NouveauTicketPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _uuid(SessionController::uuidV4())
    , _categories(new QButtonGroup(this))
    , _sujet(new ChampTexte(QStringLiteral("Sujet")))
    , _message(new QPlainTextEdit)
    , _texteErreur(new ErreurTexte)
    , _bouton(new BoutonOccupe(QStringLiteral("Envoyer au support")))
{
    setObjectName(QStringLiteral("nouveauTicket"));
    auto *page = new PageTitree(QStringLiteral("Nouveau ticket"), this);
    auto *contenu = page->contenu();

    auto *segments = new QWidget;
    segments->setObjectName(QStringLiteral("categories"));
    segments->setStyleSheet(feuilleSegments());
    auto *rangee = new QHBoxLayout(segments);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    for (const LibelleCode &categorie : categoriesTicket()) {
        auto *segment = new QPushButton(categorie.libelle);
        segment->setObjectName(QStringLiteral("categorie"));
        segment->setProperty("code", categorie.code);
        segment->setCheckable(true);
        // _categorie starts as "question", so the segment with that code starts checked. The two
        // have to agree: _envoyer() reads _categorie, not the checked button, and setChecked()
        // does not emit clicked().
        segment->setChecked(categorie.code == _categorie);
        segment->setAutoDefault(false);
        _categories->addButton(segment);
        rangee->addWidget(segment, 1);
        connect(segment, &QPushButton::clicked, this, [this, code = categorie.code] { _categorie = code; });
    }
    contenu->addWidget(segments);

    _sujet->setObjectName(QStringLiteral("sujet"));
    contenu->addWidget(_sujet);

    auto *etiquette = new QLabel(QStringLiteral("Décrivez votre demande ou le problème"));
    etiquette->setObjectName(QStringLiteral("etiquetteChamp"));
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setBuddy(_message);
    _message->setObjectName(QStringLiteral("message"));
    _message->setAccessibleName(etiquette->text());
    // Without this, Tab would insert a tab character and keep a keyboard user inside the message.
    _message->setTabChangesFocus(true);
    _message->setStyleSheet(styleMessage());
    // Six lines shown; more scroll.
    _message->setFixedHeight(_message->fontMetrics().lineSpacing() * 6 + 26);
    _message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *champMessage = new QWidget;
    auto *dispositionMessage = new QVBoxLayout(champMessage);
    dispositionMessage->setContentsMargins(0, 0, 0, 0);
    dispositionMessage->setSpacing(6);
    dispositionMessage->addWidget(etiquette);
    dispositionMessage->addWidget(_message);
    contenu->addWidget(champMessage);

    contenu->addWidget(_texteErreur);
    _bouton->setObjectName(QStringLiteral("envoyer"));
    // A click made while _etat.occupe is set starts nothing.
    connect(_bouton, &QPushButton::clicked, this, [this] {
        if (!_etat.occupe)
            lancerAction(this, [this] { return _envoyer(); });
    });
    contenu->addWidget(_bouton);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    setFocusProxy(_sujet);
    _reconstruire();
}

void NouveauTicketPage::_reconstruire()
{
    _texteErreur->definir(_etat.erreur);
    _bouton->definirOccupe(_etat.occupe);
}

QCoro::Task<> NouveauTicketPage::_envoyer()
{
    // Both texts are trimmed first, so outer spaces do not count towards the minimum lengths: a
    // subject of "  ab " gives 2 characters and is refused, "abc" gives 3 and passes.
    const QString sujet = _sujet->texte().trimmed();
    const QString message = _message->toPlainText().trimmed();
    // Named values: GCC 12 mis-builds lambdas written inside co_await.
    const std::function<void()> reconstruire = [this] { _reconstruire(); };
    if (!controlerFormulaire(this, _etat, reconstruire,
                             {{_sujet, sujet.size() < 3, QStringLiteral("Indiquez un sujet (3 caractères minimum).")}}))
        co_return;
    // The description is no line field: its refusal goes under the form.
    if (message.size() < 5) {
        _etat.erreur = QStringLiteral("Décrivez votre demande (5 caractères minimum).");
        _reconstruire();
        _message->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    // The page may be destroyed during the request. moi then turns null, while session and the
    // copies below stay usable without the page. The copies also fix the content: a category
    // chosen while the request runs does not change the ticket being sent.
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    const QString categorie = _categorie;
    const QString uuid = _uuid;
    const std::function<QCoro::Task<>()> requete = [=, this, &session]() -> QCoro::Task<> {
        co_await CompteEnLigne(session).creerTicketSupport(categorie, sujet, message, uuid);
        // An exception from creerTicketSupport() skips this block, so envoye() is emitted only
        // after a completed call. The test comes before any use of this, and fermerPage() comes
        // last so that nothing in the block uses the page after it.
        if (estAffichee(moi)) {
            afficherSnack(this, QStringLiteral("Ticket envoyé au support."));
            Q_EMIT envoye();
            fermerPage(this);
        }
    };
    co_await envoyerFormulaire(moi, _etat, reconstruire, requete);
}
