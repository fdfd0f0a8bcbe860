#include "stocks/stocks_service.h"

StocksService::StocksService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _lectures(db)
    , _chiffres(db)
    , _fournisseurs(_contexteLocal(), _lectures)
    , _commandes(_contexteLocal(), _lectures)
    , _livraisons(_contexteLocal(), _lectures, _chiffres)
    , _inventaires(_contexteLocal(), _lectures, _chiffres)
    , _mandats(_contexteLocal())
    , _demarques(_contexteLocal(), _lectures, _chiffres)
{
}

QString StocksService::enregistrerBl(const std::optional<QString> &uuid, const QString &fournisseurUuid,
                                     const std::optional<QString> &commandeUuid, const QString &numbl,
                                     const QString &dateBl, const std::optional<QString> &commentaire,
                                     const std::vector<LigneBlSaisie> &lignes)
{
    return _livraisons.enregistrer({.uuid = uuid,
                                    .fournisseurUuid = fournisseurUuid,
                                    .commandeUuid = commandeUuid,
                                    .numbl = numbl,
                                    .dateBl = dateBl,
                                    .commentaire = commentaire,
                                    .lignes = lignes});
}
