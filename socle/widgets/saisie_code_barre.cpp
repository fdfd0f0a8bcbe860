/*
 * Builds a barcode page around a single field that a hand scanner or the keyboard can fill. Enter
 * in the field and a click on the tick drawn inside it both end in _validerCode, which trims the
 * text, drops an empty one and passes the rest to the callback given at construction. In
 * continuous mode the field is then emptied and focused again, ready for another code.
 */
#include "socle/widgets/saisie_code_barre.h"

#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

SaisieCodeBarre::SaisieCodeBarre(std::function<void(const QString &)> surCode, bool enContinu, QWidget *parent)
    : QWidget(parent)
    , _surCode(std::move(surCode))
    , _enContinu(enContinu)
{
    setObjectName(QStringLiteral("page"));
    // Lets a background that a style sheet gives this widget be painted.
    setAttribute(Qt::WA_StyledBackground);

    auto *icone = new QLabel(this);
    icone->setPixmap(icones::dessin(icones::Forme::scanner, 56, QColor(couleurs::marine)));
    icone->setAlignment(Qt::AlignCenter);
    auto *consigne = new QLabel(QStringLiteral("Scannez le code avec la douchette ou saisissez-le"), this);
    consigne->setAlignment(Qt::AlignCenter);
    consigne->setWordWrap(true);
    consigne->setStyleSheet(QStringLiteral("font-weight: 700;"));

    auto *saisie = new ChampTexte(QStringLiteral("Code-barre"), this);
    _champ = saisie->champ();
    _champ->setObjectName(QStringLiteral("saisie-code-barre"));
    _champ->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    _valider = new QToolButton(_champ);
    _valider->setObjectName(QStringLiteral("valider"));
    _valider->setToolTip(QStringLiteral("Valider"));
    _valider->setIcon(icones::icone(icones::Forme::valider, QColor(couleurs::marine)));
    _valider->setIconSize(QSize(20, 20));
    // A click on the button leaves the focus in the field, so the next scan still types into it.
    _valider->setFocusPolicy(Qt::NoFocus);
    _valider->setCursor(Qt::PointingHandCursor);
    auto *dansLeChamp = new QHBoxLayout(_champ);
    dansLeChamp->setContentsMargins(0, 0, 6, 0);
    dansLeChamp->addStretch();
    dansLeChamp->addWidget(_valider);
    // Keeps typed text from running under the button: of the 34 pixels, 20 are its icon and 6 the
    // layout's right margin.
    _champ->setTextMargins(0, 0, 34, 0);

    connect(_champ, &QLineEdit::returnPressed, this, [this] { _validerCode(_champ->text()); });
    connect(_valider, &QToolButton::clicked, this, [this] { _validerCode(); });

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 24, 24, 24);
    disposition->setSpacing(16);
    disposition->addWidget(icone);
    disposition->addWidget(consigne);
    disposition->addWidget(saisie);
    // Focus given to the page as a whole goes to the field.
    setFocusProxy(_champ);
}

void SaisieCodeBarre::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Asked at each show rather than once at construction, so that coming back to the page is
    // enough to scan again.
    _champ->setFocus(Qt::OtherFocusReason);
}

void SaisieCodeBarre::_validerCode(std::optional<QString> soumis)
{
    // Enter passes the text it was pressed on; the button passes nothing, and the field is read
    // here.
    const QString code = soumis.value_or(_champ->text()).trimmed();
    if (code.isEmpty())
        return;
    _surCode(code);
    if (!_enContinu)
        return;
    // Emptied only once the callback has returned: during the call the field still shows the code.
    _champ->clear();
    _champ->setFocus(Qt::OtherFocusReason);
}
