/*
 * Makes a menu line that behaves as a button but is composed of labels in a layout, so that its
 * title can wrap and other widgets can be added. The button supplies clicks and keyboard use, the
 * layout supplies the sizes, and the style sheet paints the background.
 */
#include "ui/navigation/ligne_menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

QLabel *etiquette(const QString &texte, const char *nom)
{
    auto *label = new QLabel(texte);
    label->setObjectName(QLatin1StringView(nom));
    label->setTextFormat(Qt::PlainText);
    // Without this the label would be the mouse's target instead of the button around it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

LigneMenu::LigneMenu(const QIcon &icone, const QString &titre, QWidget *parent)
    : QAbstractButton(parent)
    , _icone(etiquette({}, "iconeLigne"))
    , _titre(etiquette(titre, "titreLigne"))
    , _disposition(new QHBoxLayout(this))
{
    setText(titre);
    setAccessibleName(titre);
    setCursor(Qt::PointingHandCursor);
    // Repaints the line when the pointer enters or leaves, which the hover colour needs.
    setAttribute(Qt::WA_Hover);
    setProperty("ligneMenu", true);
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A wrapped title is taller in a narrow menu; the parent layout asks for that height only if
    // the policy says so.
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    _icone->setPixmap(icone.pixmap(22, 22));
    _icone->setFixedSize(22, 22);
    _titre->setWordWrap(true);
    _disposition->setContentsMargins(16, 10, 12, 10);
    _disposition->setSpacing(14);
    _disposition->addWidget(_icone, 0, Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(_titre);
    _disposition->addLayout(textes, 1);
}

QLabel *LigneMenu::sousTitre()
{
    if (!_sousTitre) {
        _sousTitre = etiquette({}, "sousTitreLigne");
        _sousTitre->setWordWrap(true);
        // Item 1 is the column of texts, after the icon; ajouterFin appends behind it, so the
        // index stays right.
        static_cast<QVBoxLayout *>(_disposition->itemAt(1)->layout())->addWidget(_sousTitre);
    }
    return _sousTitre;
}

void LigneMenu::ajouterFin(QWidget *controle)
{
    _disposition->addWidget(controle, 0, Qt::AlignVCenter);
}

QSize LigneMenu::sizeHint() const
{
    return _disposition->totalSizeHint();
}

QSize LigneMenu::minimumSizeHint() const
{
    return _disposition->totalMinimumSize();
}

bool LigneMenu::hasHeightForWidth() const
{
    return _disposition->hasHeightForWidth();
}

int LigneMenu::heightForWidth(int largeur) const
{
    return _disposition->totalHeightForWidth(largeur);
}

void LigneMenu::paintEvent(QPaintEvent *)
{
    // The style sheet's background and hover colour.
    QStyleOption option;
    // Copies the widget's state, hover included, into the option the style reads.
    option.initFrom(this);
    QPainter peintre(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &peintre, this);
}
