#pragma once

#include "socle/widgets/icones.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

// One line of a settings list: an icon, a title with an optional subtitle
// under it, and the line's control at its end.
class LigneReglage : public QWidget
{
public:
    explicit LigneReglage(icones::Forme icone, QWidget *parent = nullptr);

    void definirTitre(const QString &titre);
    // An empty subtitle takes no room.
    void definirSousTitre(const QString &sousTitre);
    void placerControle(QWidget *controle);

private:
    QLabel *_titre;
    QLabel *_sousTitre;
    QHBoxLayout *_disposition;
};
