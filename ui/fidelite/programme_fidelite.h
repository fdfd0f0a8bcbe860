#pragma once

#include "domain/monnaie.h"

#include <QWidget>

#include <utility>
#include <vector>

class ChampTexte;
class Interrupteur;
class LigneCompte;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SessionController;

// The programme's settings: on or off, and how a sale earns points (a fixed
// number, or one point per amount). Read once the tab is first shown; saved
// whole through the loyalty service, the form keeping what it holds.
class ProgrammeFidelite : public QWidget
{
public:
    // peutModifier: else the controls are shown disabled and nothing saves.
    ProgrammeFidelite(SessionController &session, bool peutModifier, QWidget *parent = nullptr);

    void _enregistrer();

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _charger();
    QWidget *_construireFormulaire(const QString &points, const QString &montant);
    QWidget *_segments();
    // Shows the switch, the chosen mode and that mode's field.
    void _redessiner();

    SessionController &_session;
    const bool _peutModifier;
    bool _actif = false;
    QString _mode = QStringLiteral("fixe");
    Monnaie _monnaie = Monnaie::parDefaut();
    bool _montree = false;

    QVBoxLayout *_disposition;
    QWidget *_attente;
    Interrupteur *_bascule = nullptr;
    std::vector<std::pair<QPushButton *, QString>> _choixMode;
    // Each keeps its text while the other mode's is shown.
    ChampTexte *_points = nullptr;
    ChampTexte *_montant = nullptr;
    QLabel *_aide = nullptr;
};
