#pragma once

#include "data/app_database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A workstation's company file for the size benchmarks, in a folder of its
// own under the name the session opens ("orvantis.db"): a store with an open
// till session, cash and card, the selling right and the states of a first
// load done. The large one also holds 300,000 products and 1,000,000 sales
// made by this till over the last twelve months (its local sales, lines,
// payments, stock outflows and outbox operations, confirmed but for the last
// hundred) and the same sales in the company mirror, as the pull brings them
// back. ORVANTIS_BANC_TAILLE sets another number of sales, with products in
// the same proportion, for a quick run.
//
// The large file is filled once through the program's own tables and kept
// in the build folder: filled again only when missing, or when the schema or
// the filler changed.
class SocieteTaille
{
public:
    static const QString societeCode;
    static const QString appareilUuid;
    static const QString magasinCode;

    static const SocieteTaille &grande();
    static const SocieteTaille &vide();

    const QString &dossier() const { return _dossier; }
    QString chemin() const;
    qsizetype produits() const { return _produits; }
    qsizetype ventes() const { return _ventes; }
    // Products of the catalogue that follow no stock, for a till basket.
    const std::vector<QString> &produitsPanier() const { return _produitsPanier; }

    std::unique_ptr<AppDatabase> ouvrir() const;

private:
    SocieteTaille(QString dossier, qsizetype produits, qsizetype ventes);

    QString _dossier;
    qsizetype _produits;
    qsizetype _ventes;
    std::vector<QString> _produitsPanier;
};
