#pragma once

#include "ui/listes/modele_liste_paginee.h"
#include "domain/monnaie.h"

class AppDatabase;

// The product list as shown: the products in label order, the inactive ones
// only on demand, those whose label or barcode contains the search whatever
// the case; read as the view scrolls. A search of the active products walks
// the till's search index, which gives its matches in label order, so the
// first rows come with the keystroke; otherwise the walk reads the label, the
// barcode and the statut from the table's index.
class ListeProduits : public ModeleListePaginee
{
public:
    explicit ListeProduits(AppDatabase &base, QObject *parent = nullptr);

    void definirMonnaie(const Monnaie &monnaie);
    // inactifs: the products whose statut is not "ac" pass too.
    void filtrer(const QString &recherche, bool inactifs);

    QVariant data(const QModelIndex &index, int role) const override;

protected:
    bool _retenue(const std::vector<ValeurSql> &parcours) const override;

private:
    AppDatabase &_base;
    QString _recherche;
    bool _inactifs = false;
    Monnaie _monnaie = Monnaie::parDefaut();
};
