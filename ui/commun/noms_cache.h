#pragma once

#include <QHash>
#include <QString>

class AppDatabase;

// The labels of every product and the names of every supplier, whatever
// their status, as they stood at the last load.
class NomsCache
{
public:
    explicit NomsCache(AppDatabase &db);

    // Both maps emptied, then filled again from the tables.
    void charger();
    // "Produit supprime" for a product not found.
    QString produit(const QString &uuid) const;
    // "Fournisseur inconnu" for a supplier not found.
    QString fournisseur(const QString &uuid) const;

private:
    AppDatabase &_db;
    QHash<QString, QString> _produits;
    QHash<QString, QString> _fournisseurs;
};
