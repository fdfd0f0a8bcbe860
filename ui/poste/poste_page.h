#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class ChampTexte;
class QGridLayout;
class QLabel;
class QPushButton;
class TiroirService;

// The workstation settings: the printer that drives the cash drawer, a test
// of the drawer, the keyboard shortcuts and a note on barcode readers.
class PostePage : public QWidget
{
public:
    explicit PostePage(TiroirService &tiroir, QWidget *parent = nullptr);

private:
    QCoro::Task<> _charger();
    QCoro::Task<> _tester();
    void _enregistrer();
    void _afficherImprimantes(const QStringList &noms);
    void _afficherMessage(const QString &texte, bool erreur);

    TiroirService &_tiroir;
    ChampTexte *_champ;
    QLabel *_legendeImprimantes;
    QWidget *_imprimantes;
    QGridLayout *_grilleImprimantes;
    QPushButton *_enregistrerBouton;
    QPushButton *_testerBouton;
    QLabel *_message;
};
