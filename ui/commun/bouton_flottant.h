#pragma once

#include "socle/widgets/icones.h"

#include <QToolButton>

// A round button floating over the bottom right corner of its page, above
// the page's scrolling content.
class BoutonFlottant : public QToolButton
{
public:
    BoutonFlottant(icones::Forme forme, const QString &infobulle, QWidget *page);

    // The label beside the icon, on a pill as wide as both.
    void etendre(const QString &libelle);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void _placer();
};
