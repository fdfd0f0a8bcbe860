#pragma once

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"

#include <QColor>
#include <QString>

#include <functional>

class Monnaie;
class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class SessionController;

// The controls the property and project pages and forms build alike.

// The column of a record page's body, spaced 10 without margins; the body
// is named "corps".
QVBoxLayout *colonneCorps(QWidget *corps);

// A wrapped line of text, named for the tests.
QLabel *texteFiche(const QString &nom, const QString &contenu);

// A form's entry under its label, the label naming it for screen readers.
QWidget *blocChamp(const QString &nom, const QString &libelle, QWidget *saisie);

// texteFiche at the end of colonne.
QLabel *ajouterTexte(QBoxLayout *colonne, const QString &nom, const QString &contenu);

// A form's notes, lignes lines high.
QPlainTextEdit *champNotes(int lignes);

// A button of the page's column.
QPushButton *boutonFiche(const QString &nom, icones::Forme forme, QColor couleur, const QString &libelle, Role role);

// The red outlined button at the foot of a record page that deletes it.
QPushButton *boutonSupprimer(const QString &libelle);

// A control of the title bar, hidden until the page knows the user may use it.
QToolButton *boutonTitre(const QString &nom, icones::Forme forme, QColor couleur, const QString &infobulle);

// What corps builds, inside AvecMonnaie: the base currency is read anew at
// each build and kept in monnaie first, for the amounts and for the actions
// the body offers.
QWidget *corpsEnMonnaie(SessionController &session, Monnaie &monnaie, std::function<QWidget *()> corps);
