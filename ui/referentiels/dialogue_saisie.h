#pragma once

#include <QDialog>

#include <functional>

class QVBoxLayout;

// The frame of the reference lists' entry dialogs: a title, the fields the
// dialog adds, and "Annuler" / "Enregistrer"; Enregistrer accepts it.
class DialogueSaisie : public QDialog
{
public:
    DialogueSaisie(const QString &nom, const QString &titre, QWidget *parent);

    // Opens the dialog over page; once "Enregistrer" is pressed, and only if
    // page is still shown, runs enregistrer (which reads the fields). The
    // dialog goes when it closes.
    void ouvrirPour(QWidget *page, std::function<void()> enregistrer);

protected:
    // Adds a field or a row under the ones already there.
    void ajouter(QWidget *element);

private:
    QVBoxLayout *_champs;
};
