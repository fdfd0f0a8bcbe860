#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "tests/serveur/notifications_essai.h"
#include "tests/serveur/reserve_essai.h"

#include <QStringList>

#include <vector>

class QLabel;
class QPushButton;

// The notification and reserve screens in a signed-in session, with the
// server's notifications and reserve on the local server, and the ways a
// test reads what they show.
class EcranNotifications : public EcranReferentiels {
public:
    EcranNotifications();

    // The uuid of a notification or an authorisation made from a short name.
    static QString uuid(const char *nom);
    // A notification of the server; unread unless lu is given.
    void notification(const char *nom, const char *titre, const char *message, nlohmann::ordered_json lu = {});
    // An authorisation of the server with its status; mienne: the user's.
    void autorisation(const char *nom, const char *statut, double autorisee, double utilisee, bool mienne = true);

    // The answer of every request to "/api/v1" + chemin from now on.
    void remplacer(const QByteArray &methode, const QString &chemin, ReponseEssai reponse);
    // Nothing answers any more, neither the screens' requests nor the push.
    void couperReseau();
    void retablirReseau();

    // Shows the page as the first route and waits for its first content.
    void ouvrir(QWidget *page);
    // What the loader shows once it shows the content, or its error.
    void attendreContenu();
    // Runs the top page's reload and waits until it has drawn again.
    void recharger();

    // The rows of the notifications page, top first.
    std::vector<LigneCompte *> notifications() const;
    // The cards of the authorisations, top first.
    std::vector<QWidget *> cartes() const;
    // The text of the label of that name inside parent; empty without it.
    static QString texte(const QWidget *parent, const QString &nom);
    // Whether the label is drawn in bold, its style sheet applied.
    static bool gras(QLabel *label);
    QString texte(const QString &nom) const { return texte(sommet(), nom); }
    QPushButton *bouton(const QString &nom) const;

    // The requests the server received under "/api/v1" + chemin.
    std::vector<RequeteRecue> requetes(const QByteArray &methode, const QString &chemin) const;
    // The snack bar's text once one is shown.
    QString attendreSnack() const;

    // The title of the dialog of that name once it is shown.
    QString titreDialogue(const char *nom) const;
    // Types the quantity and presses "Valider": the dialog closes, or shows
    // why it refuses (erreurQuantite).
    void saisirQuantite(const QString &texte);
    QString erreurQuantite() const;
    // saisirQuantite of a quantity the dialog takes.
    void repondreQuantite(const QString &texte);
    void quitterQuantite();
    // The reason dialog: the text typed and "Valider", or "Annuler" without one.
    void repondreMotif(const std::optional<QString> &motif);
    // Whether a dialog of that name is shown now.
    bool dialogueOuvert(const char *nom) const;

    NotificationsEssai serveurNotifications;
    ReserveEssai serveurReserve;
};
