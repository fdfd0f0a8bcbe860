#pragma once

#include <QDialog>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ChampTexte;

// A till dialog asking for one text: a title, an optional line above the
// field, the labelled field with its starting text, "Annuler" and a confirm
// button. Every button is always enabled: what was typed is read once the
// dialog is confirmed. Closing it any other way counts as "Annuler".
class DialogueCaisse : public QDialog
{
public:
    struct Question
    {
        QString nom;
        QString titre;
        QString libelle;
        QString confirmation;
        QString texte{};
        std::optional<QString> message{};
        // A numeric keyboard that allows a decimal separator.
        bool montant = true;
    };

    // The field's text as typed once confirmed; none when cancelled.
    static QCoro::Task<std::optional<QString>> demander(QWidget *page, Question question);

private:
    DialogueCaisse(const Question &question, QWidget *parent);

    ChampTexte *_champ;
};

// A message with its title and one "OK" button; ends once it is closed.
QCoro::Task<> informer(QWidget *page, QString nom, QString titre, QString texte);
