/*
 * Wraps a ChampTexte and lays an eye button inside its line edit. The flag _masque decides the
 * echo mode, the input hints, the icon and the tooltip: _basculer flips it and _afficherEtat
 * applies it to them together. Enter hands the text to the callback first, then moves the focus on
 * when the action is suivant.
 */
#include "socle/widgets/orvantis_password_field.h"

#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The next control that Tab would reach in the same window.
void donnerFocusAuSuivant(QWidget *depuis)
{
    // The focus chain is a ring, so coming back to depuis means that no other control qualifies
    // and the focus stays where it is.
    for (auto *suivant = depuis->nextInFocusChain(); suivant != depuis; suivant = suivant->nextInFocusChain()) {
        if (suivant->window() == depuis->window() && suivant->isVisible() && suivant->isEnabled()
            && (suivant->focusPolicy() & Qt::TabFocus)) {
            suivant->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

OrvantisPasswordField::OrvantisPasswordField(const QString &label, ActionClavier action,
                                             std::function<void(const QString &)> surSoumission, QWidget *parent)
    : QWidget(parent)
    , _champTexte(new ChampTexte(label, this))
    , _oeil(new QToolButton(_champTexte->champ()))
    , _action(action)
    , _surSoumission(std::move(surSoumission))
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_champTexte);
    // Focus given to the whole widget lands in the text field.
    setFocusProxy(_champTexte);

    auto *champ = _champTexte->champ();
    // "•" whatever the style's own choice.
    champ->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    _oeil->setObjectName(QStringLiteral("oeil"));
    // Clicking the eye leaves the focus in the field, and Tab passes over the button.
    _oeil->setFocusPolicy(Qt::NoFocus);
    _oeil->setCursor(Qt::PointingHandCursor);
    _oeil->setIconSize(QSize(20, 20));
    auto *dansLeChamp = new QHBoxLayout(champ);
    dansLeChamp->setContentsMargins(0, 0, 6, 0);
    dansLeChamp->addStretch();
    dansLeChamp->addWidget(_oeil);
    // Keeps long text from running under the eye: the 20-pixel icon and its 6-pixel right margin
    // fit in the 34 pixels held free.
    champ->setTextMargins(0, 0, 34, 0);

    connect(_oeil, &QToolButton::clicked, this, [this] { _basculer(); });
    connect(champ, &QLineEdit::returnPressed, this, [this] { _soumettre(); });
    // _masque starts true, so this first call hides the text and gives the button its icon.
    _afficherEtat();
}

QLineEdit *OrvantisPasswordField::champ() const
{
    return _champTexte->champ();
}

QString OrvantisPasswordField::texte() const
{
    return champ()->text();
}

void OrvantisPasswordField::_basculer()
{
    _masque = !_masque;
    _afficherEtat();
}

void OrvantisPasswordField::_afficherEtat()
{
    auto *champ = _champTexte->champ();
    champ->setEchoMode(_masque ? QLineEdit::Password : QLineEdit::Normal);
    // No suggestion or correction ever learns a password, shown or not.
    const Qt::InputMethodHints toujours = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    // The hidden-text hint is added only while masked; the other three stay in both states.
    champ->setInputMethodHints(_masque ? toujours | Qt::ImhHiddenText : toujours);
    _oeil->setIcon(icones::icone(_masque ? icones::Forme::oeil : icones::Forme::oeilBarre, QColor(couleurs::gris)));
    // The tooltip names what a click will do, not the present state.
    _oeil->setToolTip(_masque ? QStringLiteral("Afficher le mot de passe") : QStringLiteral("Masquer le mot de passe"));
}

void OrvantisPasswordField::_soumettre()
{
    // The callback is optional, and calling an empty std::function would throw.
    if (_surSoumission)
        _surSoumission(texte());
    if (_action == ActionClavier::suivant)
        donnerFocusAuSuivant(champ());
}
