/*
 * Shows the current server on one centred line and keeps it up to date. SessionController::change
 * leads to _reconstruire(), which stores the full text in _texte, and _couper() then writes a
 * shortened copy to the label. A resize repeats only the cutting.
 */
#include "ui/compte/serveur_indicateur.h"

#include "ui/compte/dialogue_serveur.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

QString texteServeur(const std::optional<QString> &adresse)
{
    if (!adresse || adresse->isEmpty())
        return QStringLiteral("Serveur : non configuré");
    // host() drops the scheme, port and path. An address typed without a scheme parses as a path
    // with an empty host, so it is shown whole.
    const QString hote = QUrl(*adresse).host();
    return QStringLiteral("Serveur : ") + (hote.isEmpty() ? *adresse : hote);
}

} // namespace

ServeurIndicateur::ServeurIndicateur(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _icone(new QLabel)
    , _libelle(new QLabel)
    , _modifier(new QPushButton(QStringLiteral("Modifier")))
{
    setObjectName(QStringLiteral("serveurIndicateur"));
    _icone->setObjectName(QStringLiteral("icone"));
    _libelle->setObjectName(QStringLiteral("serveur"));
    _libelle->setTextFormat(Qt::PlainText);
    // The layout may give the text less than it needs: it is cut to fit.
    _libelle->setMinimumWidth(40);
    donnerRole(_libelle, Role::petit);
    _modifier->setObjectName(QStringLiteral("modifier"));
    donnerRole(_modifier, Role::texte);
    connect(_modifier, &QPushButton::clicked, this, &ServeurIndicateur::_ouvrirDialogue);

    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(6);
    ligne->addStretch();
    ligne->addWidget(_icone);
    ligne->addWidget(_libelle);
    ligne->addWidget(_modifier);
    ligne->addStretch();

    connect(&_session, &SessionController::change, this, &ServeurIndicateur::_reconstruire);
    // Has to follow the creation of the layout, because _couper() reads layout()->spacing().
    _reconstruire();
}

void ServeurIndicateur::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    _couper();
}

void ServeurIndicateur::_reconstruire()
{
    const bool fixee = _session.config().adresseFixee();
    _icone->setPixmap(
        icones::dessin(fixee ? icones::Forme::cadenas : icones::Forme::serveur, 16, QColor(couleurs::gris)));
    _modifier->setVisible(!fixee);
    _texte = texteServeur(_session.urlServeur());
    _libelle->setToolTip(_texte);
    _couper();
}

void ServeurIndicateur::_couper()
{
    // isHidden() reflects setVisible() even before the line is on screen, when isVisible() would
    // still be false. With a width of 300, an icon of 16, a button of 80 and a spacing of 6, the
    // text gets 300 - 16 - 80 - 12 = 192 pixels. At a width of 100 the result is -8, and the
    // minimum of 40 applies.
    const int place = width() - _icone->sizeHint().width() - (_modifier->isHidden() ? 0 : _modifier->sizeHint().width())
                      - 2 * layout()->spacing();
    const int largeur = std::max(place, _libelle->minimumWidth());
    _libelle->setText(_libelle->fontMetrics().elidedText(_texte, Qt::ElideRight, largeur));
}

void ServeurIndicateur::_ouvrirDialogue()
{
    // open() returns at once, so the dialog frees itself on closing.
    auto *dialogue = new DialogueServeur(_session, window());
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->open();
}
