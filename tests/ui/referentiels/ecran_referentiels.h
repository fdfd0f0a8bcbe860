#pragma once

#include "tests/ui/gestion/ecran_gestion.h"

#include "ui/commun/ligne_compte.h"

#include <QString>

#include <vector>

class ChampTexte;
class QDialog;
class QLineEdit;

// A reference-list page in a signed-in session holding every right of the
// three lists, with the ways a test reads its lines and drives its dialogs.
class EcranReferentiels : public EcranGestion
{
public:
    EcranReferentiels();

    // The lines shown, top first.
    std::vector<LigneCompte *> lignes() const;
    static QString titre(LigneCompte *ligne);
    static QString sousTitre(LigneCompte *ligne);
    static bool barre(LigneCompte *ligne);
    static bool enAttente(LigneCompte *ligne);
    // A control of the line; null when it has none.
    template<class T>
    static T *controle(LigneCompte *ligne, const char *nom)
    {
        return ligne->findChild<T *>(QLatin1StringView(nom));
    }
    // Laid out first: a control of no size takes no click.
    static void cliquer(QWidget *controle);

    // The dialog of that name once it is shown, or null.
    QDialog *dialogue(const char *nom) const;
    // The line edit of the dialog's field of that name.
    static QLineEdit *zone(QDialog *dialogue, const char *nom);
    static QString champ(QDialog *dialogue, const char *nom);
    static void saisir(QDialog *dialogue, const char *nom, const QString &texte);
    static void presser(QDialog *dialogue, const char *bouton);
    // The form field of that name.
    ChampTexte *champ(const char *nom) const;
    // Types texte, key by key, in place of what the line edit holds.
    static void retaper(QLineEdit *ligne, const QString &texte);
    // Presses the confirmation's red button, or "Annuler"; the flow goes on
    // from the event loop.
    void repondre(bool confirmer);

    // The payloads of the outbox, in queue order.
    std::vector<nlohmann::ordered_json> payloads();
    QString texteSnack() const;
    bool snackRouge() const;
};
