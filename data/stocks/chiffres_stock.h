#pragma once

#include <QtGlobal>

class AppDatabase;

// The stock figures of the whole catalogue: products, their value at the
// purchase price and those at or below their alert quantity. Triggers on the
// products keep them in one row, so reading them does not grow with the
// catalogue.
struct ChiffresStock
{
    qint64 nbProduits = 0;
    qint64 valeurMineur = 0;
    qint64 nbAlertes = 0;
};

// Creates the triggers and fills the row from the products the file holds.
void installerSuiviStock(AppDatabase &db);
ChiffresStock lireChiffresStock(AppDatabase &db);
