#pragma once

#include "tests/ui/gestion/ecran_gestion.h"

#include "ui/commun/ligne_compte.h"
#include "data/tables/caisse.h"

#include <QString>

#include <optional>
#include <vector>

class CaissePage;
class CaisseService;
class QDialog;
class QLineEdit;

// The till page in a signed-in session whose user may sell, open a session,
// give discounts and park baskets, in a company with one store; the
// scheduler runs each asked-for synchronisation at once.
class EcranCaisse : public EcranGestion
{
public:
    struct Produit
    {
        const char *uuid;
        const char *libelle;
        const char *codebarre = nullptr;
        qint64 prixMineur = 1000;
        qint64 stockMilli = 10000;
        bool gestionStock = true;
        const char *statut = "ac";
    };

    EcranCaisse();
    ~EcranCaisse();

    void produit(const Produit &produit);
    // A till session open on the store, as an earlier opening left it.
    void sessionOuverte(qint64 fondMineur = 0);
    CaisseService &caisse();
    // The page as the first route, once its first load is over.
    CaissePage *ouvrir();

    // The error line, empty when hidden.
    QString erreur() const;
    bool fermee() const { return trouver<QWidget>(QStringLiteral("fermee")) != nullptr; }
    bool ouverte() const { return trouver<QWidget>(QStringLiteral("ouverte")) != nullptr; }
    QLineEdit *recherche() const;
    // Typed key by key into the search field.
    void taper(const QString &texte);
    void entree();
    std::vector<LigneCompte *> produits() const;
    QStringList libellesProduits() const;
    // The product rows once they read exactly these labels.
    bool attendreProduits(const QStringList &libelles);
    std::vector<PanierLigneLocale> lignesPanier();

    // The shown dialog of that name, or null.
    QDialog *dialogue(const char *nom) const;
    // Every label text of the dialog.
    static QStringList textes(QDialog *dialogue);
    // Types into the dialog's field (when a text is given) and presses
    // "confirmer" or "annuler".
    void repondre(const char *nom, const std::optional<QString> &texte, bool confirmer = true);
    // The message under the field of the dialog of that name, still shown
    // after a refused entry; empty when it is gone or took the entry.
    QString refus(const char *nom) const;

    QString texteSnack() const;
    bool snackRouge() const;
    // The outbox operations' types, in queue order.
    QStringList typesOperations();
};
