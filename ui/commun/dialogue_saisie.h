#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class ChampTexte;
class Monnaie;
class QVBoxLayout;

// The frame of the entry dialogs: a title, the fields the dialog adds, and
// "Annuler" / a confirm button ("Enregistrer" unless told), which accepts it
// once _valider agrees and the entry is saved.
class DialogueSaisie : public QDialog
{
public:
    struct Confirmation
    {
        QString libelle;
        QString nom;
    };

    DialogueSaisie(const QString &nom, const QString &titre, QWidget *parent,
                   const Confirmation &confirmation = {QStringLiteral("Enregistrer"), QStringLiteral("enregistrer")});

    // Opens the dialog over page; once "Enregistrer" is pressed, and only if
    // page is still shown, runs enregistrer (which reads the fields). The
    // dialog closes when enregistrer answers true; a refused entry keeps it
    // open with what was typed. The dialog goes when it closes.
    void ouvrirPour(QWidget *page, std::function<bool()> enregistrer);

    void accept() override;

    // The amount typed in the field of that object name, read whole by
    // monnaie; none once it is refused with refus, as refuser does.
    std::optional<qint64> montantLu(const QString &nom, const Monnaie &monnaie,
                                    const QString &refus = QStringLiteral("Montant invalide."));

protected:
    // Adds a field or a row under the ones already there.
    void ajouter(QWidget *element);
    // What the confirm button does: accepts, unless a dialog checks first.
    virtual void _valider() { accept(); }
    // A refused entry: champ shows message and takes the cursor, what was
    // typed selected so that it can be typed over; the dialog stays open and
    // any other field's mark goes.
    void refuser(ChampTexte *champ, const QString &message);

private:
    QVBoxLayout *_champs;
    QPointer<QWidget> _page;
    std::function<bool()> _enregistrer;
};
