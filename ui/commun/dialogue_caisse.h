#pragma once

#include "ui/commun/dialogue_saisie.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class ChampTexte;
class Monnaie;

// A till dialog asking for one text: a title, an optional line above the
// field, the labelled field with its starting text, "Annuler" and a confirm
// button. Every button is always enabled: what was typed is read once the
// dialog is confirmed. Closing it any other way counts as "Annuler".
class DialogueCaisse : public DialogueSaisie
{
public:
    // The message for a text that cannot be taken; none when it can.
    using Refus = std::function<std::optional<QString>(const QString &)>;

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
        // A refused text keeps the dialog open, the field marked.
        Refus refus{};
    };

    // Refuses what monnaie cannot read, as "Montant invalide.", and the
    // blank text unless videPermis.
    static Refus montantLisible(const Monnaie &monnaie, bool videPermis = false);

    // The field's text as typed once confirmed; none when cancelled.
    static QCoro::Task<std::optional<QString>> demander(QWidget *page, Question question);

protected:
    void _valider() override;

private:
    DialogueCaisse(const Question &question, QWidget *parent);

    ChampTexte *_champ;
    Refus _refus;
};

// A message with its title and one "OK" button; ends once it is closed.
QCoro::Task<> informer(QWidget *page, QString nom, QString titre, QString texte);
