#pragma once

#include "socle/theme/orvantis_theme.h"

#include <QPushButton>

class IndicateurProgression;

// The button of an action that calls the server: while busy it is disabled
// and shows a small spinner in place of its label.
class BoutonOccupe : public QPushButton
{
public:
    explicit BoutonOccupe(const QString &texte, Role role = Role::primaire, QWidget *parent = nullptr);

    void definirOccupe(bool occupe);
    bool occupe() const { return _occupe; }

protected:
    void resizeEvent(QResizeEvent *evenement) override;

private:
    bool _occupe = false;
    IndicateurProgression *_indicateur;
};
