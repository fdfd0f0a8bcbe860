#pragma once

#include "tests/support/impression.h"
#include "tests/ui/caisse_paiement/ecran_paiement.h"

#include <QStringList>

#include <optional>
#include <vector>

class CommandeRestoPage;
class QDialog;
class QToolButton;

// The order screen opened over a stand-in tables page, in a session that may
// sell at the restaurant and cash at the till (the payment means of
// EcranPaiement, an open till session, an empty basket), with a dish and a
// drink on the menu.
class EcranCommande : public EcranPaiement
{
public:
    // One line of the order as shown.
    struct Ligne
    {
        QString titre;
        QString sousTitre;
        QString total;
        QString etat;
        // The names of its buttons, in order.
        QStringList boutons;
        bool barree = false;

        bool operator==(const Ligne &) const = default;
        friend void PrintTo(const Ligne &ligne, std::ostream *sortie)
        {
            *sortie << ligne.titre.toStdString() << " | " << ligne.sousTitre.toStdString() << " | "
                    << ligne.total.toStdString() << " | " << ligne.etat.toStdString() << " | "
                    << ligne.boutons.join(QLatin1Char(',')).toStdString() << (ligne.barree ? " | barrée" : "");
        }
    };

    // droits: in place of every restaurant right.
    explicit EcranCommande(std::optional<QStringList> droits = std::nullopt);

    void table(const QString &uuid, const QString &numero, const QString &statut = QStringLiteral("libre"),
               const std::optional<QString> &nom = std::nullopt);
    void plat(const QString &uuid, const QString &libelle, qint64 prixMineur, const QString &type = QStringLiteral("Simple"),
              const std::optional<QString> &codebarre = std::nullopt);

    // Shown once loaded, over the stand-in tables page.
    CommandeRestoPage *ouvrirCommande(std::optional<QString> commandeUuid, std::optional<QString> tableUuid);
    CommandeRestoPage *commande() const;
    // The window active again: a loaded page or a closed dialog leave it
    // inactive on the offscreen platform, and the payment page's fields
    // need it for their focus.
    void activer();

    QString titre() const;
    // The grey text of the lines area, or the empty text when lines show.
    QString invitation() const;
    QStringList resultats() const;
    void chercher(const QString &texte);
    void ajouter(const QString &libelle);
    std::vector<Ligne> lignes() const;
    void presserLigne(int rang, const char *bouton);
    QPushButton *bouton(const char *nom) const;
    void presser(const char *nom);
    QString total() const;
    bool bandeauAttente() const;
    // The order menu's entries, none when it is absent.
    QStringList menu() const;
    void choisirMenu(const char *entree);
    // A dialog of the window, shown, by name; null when none comes.
    QDialog *dialogue(const char *nom) const;
    // The same, at once: none when it is not shown now.
    QDialog *dialogueMontre(const char *nom) const;
    // The uuid of the order the screen follows, read from the database.
    CommandeRestoLocale seuleCommande();

    // The stand-in tables page, the first route.
    QWidget *salle = nullptr;
};

// "1 500 FCFA" with the narrow spaces the currency writes.
QString fcfaResto(const char *montant);
