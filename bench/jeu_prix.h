#pragma once

#include "fichier_banc.h"
#include "ligne_prix.h"

#include <QDateTime>

#include <memory>
#include <vector>

// A company file for the basket benchmarks: 50,000 products of the shared
// product set (fewer when ORVANTIS_BANC_PRODUITS asks for fewer), 2,000
// price rules with the rules switched on, a client of a price category and
// a 30-line basket. Built once, the same on every run.
class JeuPrix
{
public:
    static constexpr int nombreProduits = 50'000;
    static constexpr int nombreRegles = 2'000;
    static constexpr int lignesPanier = 30;
    // The day the rules' periods are set around.
    static const QDateTime maintenant;
    static const QString magasinUuid;
    static const QString contexteUuid;
    static const QString clientUuid;

    JeuPrix();

    AppDatabase &base() { return *_base; }
    QString chemin() const { return _fichier.chemin(); }
    const std::vector<LignePrix> &panier() const { return _panier; }
    qsizetype produits() const { return _produits.size(); }

private:
    void _remplirProduits();
    void _remplirRegles();
    void _composerPanier();

    FichierBanc _fichier;
    std::unique_ptr<AppDatabase> _base;
    std::vector<QString> _produits;
    std::vector<LignePrix> _panier;
};

JeuPrix &jeuPrix();
