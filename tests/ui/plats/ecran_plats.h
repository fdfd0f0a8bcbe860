#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/tables/produits.h"

#include <QStringList>

class QLineEdit;
class QPushButton;

// The dishes and menus pages in a signed-in session counting in XOF, holding
// only the rights given, over a small catalogue (purchase price incl. VAT):
// the dish "plat" Thiéboudienne (sale 3 000) with 0,25 kg of "riz" and 1,5 L
// of "huile" (cost 750), the dish "plat-2" Yassa without composition, the
// menu "menu"; the ingredients "riz" (1 000, kg), "huile" (333, L), "sel"
// (500) and the simple product "coca" (400).
class EcranPlats : public EcranReferentiels
{
public:
    static const QStringList tousLesDroits;

    explicit EcranPlats(const QStringList &droits = tousLesDroits);

    void produit(const char *uuid, const char *libelle, const char *type, ProduitsLocauxCompanion autres = {});
    void ligne(const char *uuid, const char *parent, const char *enfant, qint64 quantiteMilli);
    ProduitLocal stocke(const char *uuid);
    // The parent's rows in stored order, as "component quantity".
    QStringList composition(const char *parent);

    // Pushed over a first route, as the pages open it, once its body is built.
    void empiler(QWidget *page);
    QString titrePage() const;
    QString texte(const char *nom) const;
    QPushButton *bouton(const char *nom) const;
    // Whether the control of that name is on the page on top and not hidden.
    bool montre(const char *nom) const;
    // The composition page's lines: the components' labels, their quantity fields.
    QStringList libelles() const;
    std::vector<QLineEdit *> quantites() const;
    // The route on top, as that page type, or null.
    template<class T>
    T *dessus() const
    {
        return dynamic_cast<T *>(sommet());
    }
    // The operation types queued, in order.
    QStringList types();
};
