#pragma once

#include <QWidget>

#include <initializer_list>
#include <optional>

class QLabel;
class QLineEdit;

// A single-line field with its label above it, unless the label is empty,
// and its error, in red, under it.
class ChampTexte : public QWidget
{
    // So that findChildren tells a field from the other widgets.
    Q_OBJECT

public:
    explicit ChampTexte(const QString &label, QWidget *parent = nullptr);
    // Shows valeur and writes each edit back into it: valeur outlives the field.
    static ChampTexte *lie(const QString &nom, const QString &label, QString &valeur);

    QLineEdit *champ() const { return _champ; }
    QString texte() const;

    void definirErreur(const std::optional<QString> &erreur);
    std::optional<QString> erreur() const { return _erreur; }
    // A refused entry: the message under the field, which takes the cursor
    // with what was typed selected, so that it can be typed over.
    void refuser(const QString &message);

private:
    QLineEdit *_champ;
    QLabel *_texteErreur;
    std::optional<QString> _erreur;
};

// Marks a line edit refused (its red border), or clears the mark.
void marquerRefus(QLineEdit *zone, bool refuse);
// A refused entry's line edit: marked, it takes the cursor with what was
// typed selected, so that it can be typed over.
void designerRefus(QLineEdit *zone);

// One of a form's own checks: a field, whether it is refused and why.
struct ControleChamp
{
    ChampTexte *champ;
    bool refuse;
    QString message;
};
// Clears the marks of an earlier refusal in page and answers the first
// check refused, in order, or none.
const ControleChamp *premierRefus(QWidget *page, std::initializer_list<ControleChamp> controles);
// The first check refused shows its message under its field, which takes
// the cursor. True when none is refused.
bool controlerChamps(QWidget *page, std::initializer_list<ControleChamp> controles);
