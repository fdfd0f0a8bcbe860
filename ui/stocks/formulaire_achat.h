#pragma once

#include "data/tables/fournisseurs.h"
#include "socle/widgets/icones.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The controls the purchase order and the delivery note forms both draw.
namespace formulaire_achat {

QToolButton *petitBouton(const QString &nom, icones::Forme forme, const QString &infobulle, QColor couleur);
QLabel *gras(const QString &nom, const QString &texte);
// A label over its control.
QWidget *bloc(const QString &nom, const QString &libelle, QWidget *controle);
// The active suppliers, and the chosen one even when it is no longer active;
// a choice is written to choisi.
QComboBox *choixFournisseur(const std::vector<FournisseurLocal> &fournisseurs, std::optional<QString> &choisi);
// The comment field kept in texte; each form locks it its own way.
QPlainTextEdit *champCommentaire(QString &texte);
// The comment field under its label, with its character count.
QWidget *blocCommentaire(QPlainTextEdit *champ);
// The "Articles (n)" title, with the add button when the lines can change,
// over the lines' cards or the text saying there are none.
QWidget *blocArticles(const std::vector<QWidget *> &cartes, QPushButton *ajouter, const QString &texteVide);
QPushButton *boutonAjouter();
// "Enregistrer le brouillon", which closes the page once saved, then the
// validation, offered once the draft has a line.
void ajouterBoutonsBrouillon(QBoxLayout *disposition, QWidget *page, const QString &texteValider, bool validable,
                             const std::function<bool()> &enregistrer, const std::function<void()> &valider);
// The page's delete action, white on the title bar.
QToolButton *boutonSupprimer();

} // namespace formulaire_achat
