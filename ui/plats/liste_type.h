#pragma once

#include "resto/composition.h"
#include "ui/listes/liste_onglet.h"

// The active dishes, or the menus, by label, live from the local tables: each
// row tells how far its composition goes and opens it.
class ListeType : public ListeOnglet
{
public:
    // type: "Plat" or "Menu".
    ListeType(SessionController &session, QString type, QWidget *parent = nullptr);
    ~ListeType() override;

private:
    std::vector<QWidget *> _lignes(const Monnaie &monnaie, const QSet<QString> &enAttente);
    QWidget *_ligne(const ProduitCompose &compose, const Monnaie &monnaie, bool enAttente);

    const QString _type;
    std::vector<ProduitCompose> _produits;
};
