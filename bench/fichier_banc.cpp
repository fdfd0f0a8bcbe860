/*
 * Opens the benchmark's database file with one shared key, either through the generic layer with a
 * connection callback or as a company's file.
 */
#include "bench/fichier_banc.h"

const QString FichierBanc::cle = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0");

std::unique_ptr<BaseDeDonnees> FichierBanc::ouvrir() const
{
    return std::make_unique<BaseDeDonnees>([chemin = chemin()] { return Connexion::ouvrir(chemin, cle); });
}

std::unique_ptr<AppDatabase> FichierBanc::ouvrirSociete(AppDatabase::Horloge horloge) const
{
    return ouvrirBaseChiffree(chemin(), cle, std::move(horloge));
}
