#pragma once

#include <QDialog>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

// A short list of choices, one button each, under a bold heading: the
// actions sheet of a table rises from the bottom of the window, the other
// lists stand in its middle. It closes before its choice is acted on.
class DialogueChoix : public QDialog
{
public:
    struct Entree
    {
        QString nom;
        QString libelle;
        bool destructif = false;
    };
    struct Question
    {
        QString nom;
        QString titre;
        QString sousTitre;
        std::vector<Entree> entrees;
        bool enBas = false;
    };

    // The chosen entry's nom, or none when the list is dismissed.
    static QCoro::Task<std::optional<QString>> demander(QWidget *page, Question question);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    DialogueChoix(const Question &question, QWidget *parent);

    bool _enBas;
    std::optional<QString> _choix;
};
