#pragma once

#include <QWidget>

#include <functional>

class ChampTexte;
class QLineEdit;
class QToolButton;

// The password field of every form: bullets while hidden, an eye button that
// shows or hides the text, Enter submits.
class OrvantisPasswordField : public QWidget
{
public:
    // suivant: Enter also moves the focus to the next field.
    enum class ActionClavier { suivant, termine };

    OrvantisPasswordField(const QString &label, ActionClavier action,
                          std::function<void(const QString &)> surSoumission = {}, QWidget *parent = nullptr);

    QLineEdit *champ() const;
    QString texte() const;
    bool masque() const { return _masque; }
    QToolButton *boutonOeil() const { return _oeil; }
    ChampTexte *champTexte() const { return _champTexte; }

private:
    void _basculer();
    void _afficherEtat();
    void _soumettre();

    ChampTexte *_champTexte;
    QToolButton *_oeil;
    ActionClavier _action;
    std::function<void(const QString &)> _surSoumission;
    bool _masque = true;
};
