#pragma once

#include "socle/widgets/icones.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// A page under a navy title bar: the title centred, a back arrow when the
// page is not the first route, and below it a scrolling column centred in
// the width.
class PageTitree : public QWidget
{
public:
    explicit PageTitree(const QString &titre, QWidget *parent = nullptr);

    QVBoxLayout *contenu() const { return _contenu; }
    void definirTitre(const QString &titre);
    // Shows this body at the end of the content in place of the one it
    // replaces, which leaves the page at once and is deleted later: a click
    // may still be running in it.
    void remplacerCorps(QWidget *corps);
    // The leading control of the title bar (the menu button of the home
    // page); the back arrow, when shown, stays before it.
    void placerEnTete(QWidget *controle);
    // A trailing control of the title bar.
    void ajouterAction(QWidget *action);
    // A white icon button for the title bar, its action told by its tooltip.
    static QToolButton *boutonIcone(icones::Forme forme, const QString &nom, const QString &infobulle);
    // A strip between the title bar and the content (the synchronisation banner).
    void placerSousTitre(QWidget *bandeau);
    QToolButton *boutonRetour() const { return _retour; }

    static constexpr int largeurColonne = 560;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _retourner();

    QLabel *_titre;
    QToolButton *_retour;
    QHBoxLayout *_gauche;
    QHBoxLayout *_droite;
    QVBoxLayout *_contenu;
    QVBoxLayout *_disposition;
    QPointer<QWidget> _corps;
};
