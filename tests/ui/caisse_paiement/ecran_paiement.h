#pragma once

#include "tests/ui/gestion/ecran_gestion.h"

#include <QString>

#include <optional>
#include <ostream>
#include <utility>
#include <vector>

class PaiementPage;
class QLabel;
class QLineEdit;
class QPushButton;

// The payment page opened from a stand-in till page, in a signed-in session
// that may sell: a store "MAG-1" with its till session open, the payment
// means cash, card, mobile money and credit (and an inactive cheque), and a
// basket of one article at 10 000 FCFA unless the test says otherwise.
class EcranPaiement : public EcranGestion
{
public:
    struct Moyen
    {
        const char *code;
        const char *nom;
        qint64 ordre;
        bool actif = true;
    };
    // One row of the summary card as shown.
    struct LigneResume
    {
        QString libelle;
        QString valeur;
        QRgb couleur;
        bool gras;

        bool operator==(const LigneResume &) const = default;
        friend void PrintTo(const LigneResume &ligne, std::ostream *sortie)
        {
            *sortie << ligne.libelle.toStdString() << " | " << ligne.valeur.toStdString() << " | #" << std::hex
                    << ligne.couleur << std::dec << (ligne.gras ? " gras" : "");
        }
    };

    // planifie: the session's scheduler runs at once when asked.
    explicit EcranPaiement(bool planifie = false);

    // In place of every means.
    void moyens(const std::vector<Moyen> &moyens);
    void viderPanier();
    // A product of that price and one line of it in the basket.
    void auPanier(const QString &produit, qint64 prixMineur, qint64 quantiteMilli = 1000);
    void client(const QString &uuid, const QString &nom, ClientsLocauxCompanion autres = {});

    // Pushed over the stand-in till page, once its form is shown.
    PaiementPage *ouvrir(std::optional<QString> commandeUuid = std::nullopt);
    QWidget *formulaire() const;
    QWidget *carte(const QString &code) const;
    QLineEdit *montant(const QString &code) const;
    QLineEdit *reference(const QString &code) const;
    bool referenceMontree(const QString &code) const;
    // Gives the entry the focus, as a tap does, and lets its proposal land.
    void focaliser(const QString &code);
    // Once the entry, empty before, has the focus: until what it proposes, if anything, is selected.
    static void attendreProposition(QLineEdit *champ, bool vide);
    // Replaces the entry's text, key by key, once it has the focus.
    void taper(const QString &code, const QString &texte);
    void taperReference(const QString &code, const QString &texte);
    void presser(const QString &code, const char *bouton);
    void choisirClient(const QString &nom);

    std::vector<LigneResume> resume() const;
    // A label of the form when shown, else the empty text.
    QString texte(const char *nom) const;
    QRgb couleur(const char *nom) const;
    QPushButton *boutonValider() const;
    void valider();
    // The stand-in till page, the first route.
    QWidget *caisse = nullptr;
};
