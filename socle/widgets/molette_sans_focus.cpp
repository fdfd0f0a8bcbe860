#include "socle/widgets/molette_sans_focus.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace {

// Scroll bars keep the wheel: the page scrolls through them.
bool prendLaMolette(QObject *objet)
{
    return qobject_cast<QComboBox *>(objet) || qobject_cast<QAbstractSpinBox *>(objet) ||
           (qobject_cast<QAbstractSlider *>(objet) && !qobject_cast<QScrollBar *>(objet));
}

// On the control itself, so that what it ignores goes on to its parents.
class MoletteSansFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() != QEvent::Wheel || static_cast<QWidget *>(objet)->hasFocus())
            return false;
        // Ignored and filtered: Qt hands the wheel on to the scrolling page.
        evenement->ignore();
        return true;
    }
};

// Watches every control as it is first styled.
class PoseMolette : public QObject
{
public:
    explicit PoseMolette(QObject *parent) : QObject(parent), _filtre(new MoletteSansFocus(this)) {}

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Polish && prendLaMolette(objet)) {
            auto *controle = static_cast<QWidget *>(objet);
            // A wheel turned over it would otherwise give it the focus first.
            if ((controle->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                controle->setFocusPolicy(Qt::StrongFocus);
            controle->removeEventFilter(_filtre);
            controle->installEventFilter(_filtre);
        }
        return false;
    }

private:
    MoletteSansFocus *_filtre;
};

} // namespace

void reserverMoletteAuFocus(QApplication &application)
{
    application.installEventFilter(new PoseMolette(&application));
}
