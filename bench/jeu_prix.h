#pragma once

#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "prix/ligne_prix.h"
#include "bench/textes_bruts.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

// A company file for the basket benchmarks: the product set's catalogue
// (50,000 products, fewer when ORVANTIS_BANC_PRODUITS asks for fewer), 2,000
// price rules with the rules switched on, a client of a price category and
// a 30-line basket. Built once, the same on every run.
class JeuPrix
{
public:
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
    static qsizetype produits();

    // The query the price rules need for these lines, as a careful raw
    // caller writes it: one statement over the distinct products, prepared
    // now on the connection. Each call of what it gives, while the connection
    // is open, binds them, reads every column of every row and counts the
    // rules read.
    static std::function<qsizetype()> reglesBrutes(ConnexionBrute &connexion, const std::vector<LignePrix> &lignes,
                                                   Encodage encodage);

private:
    void _remplirRegles();
    void _composerPanier();

    FichierBanc _fichier;
    std::unique_ptr<AppDatabase> _base;
    std::vector<LignePrix> _panier;
};

JeuPrix &jeuPrix();
