/*
 * Moves the current basket to a parked one and back. Parking reads the ordered lines, encodes them
 * into one document, stores it and then clears the basket; taking back decodes the document into
 * lines and deletes the parked row. The discount travels through the state store under cleRemise,
 * so both directions must write it along with the lines.
 */
#include "data/caisse/caisse_paniers_attente.h"

#include "data/caisse/caisse_du_poste.h"
#include "data/caisse/caisse_lignes_document.h"

// The tables are held by reference, so the database must outlive this object.
PaniersAttente::PaniersAttente(AppDatabase &base)
    : _base(base)
    , _lignes(base.panierLignesLocales())
    , _paniers(base.paniersAttenteLocaux())
{
}

qint64 PaniersAttente::_compter(const Table &table) const
{
    const auto lignes = _base.requeteSql(QStringLiteral("SELECT count(*) FROM ") + guillemetsSql(table.nomSql()));
    // A count without grouping gives exactly one row, even for an empty table.
    return std::get<qint64>(lignes.at(0).valeurs().at(0));
}

PanierAttenteLocal PaniersAttente::mettreEnAttente(const QString &uuid, const QString &libelle, qint64 totalMineur,
                                                   qint64 remiseMineur, const QDateTime &maintenant)
{
    return _base.transaction([&] {
        const auto lignes = _base.selectionner(_lignes, CaisseDuPoste::lignesPanier(_lignes));
        if (lignes.empty())
            throw DonneesException(QStringLiteral("panier_vide"),
                                   QStringLiteral("Le panier est vide : il n'y a rien à mettre en attente."));
        QString nom = libelle.trimmed();
        // With two baskets already parked, a blank label becomes "Client 3". The count falls when
        // a basket is taken back, so labels can repeat; the uuid identifies the basket.
        if (nom.isEmpty())
            nom = QStringLiteral("Client %1").arg(_compter(_paniers) + 1);
        // The total and the discount are stored as the caller gives them, not recomputed from the
        // lines.
        const PanierAttenteLocal panier({.uuid = uuid,
                                         .libelle = nom,
                                         .lignesJson = LignesPanierDocument::encoder(lignes),
                                         .totalMineur = totalMineur,
                                         .remiseMineur = remiseMineur,
                                         .creeLe = maintenant});
        _base.inserer(_paniers, panier);
        _base.supprimerTout(_lignes);
        _base.ecrireEtat(QString::fromLatin1(cleRemise), QStringLiteral("0"));
        return panier;
    });
}

void PaniersAttente::reprendre(const QString &uuid)
{
    _base.transaction([&] {
        const auto trouve = _paniers.trouver(uuid);
        if (!trouve)
            throw DonneesException(QStringLiteral("panier_attente_introuvable"),
                                   QStringLiteral("Ce panier en attente n'existe plus."));
        // Parked lines are never merged with a basket in progress; both checks come before the
        // first write.
        if (_compter(_lignes) > 0)
            throw DonneesException(QStringLiteral("panier_non_vide"),
                                   QStringLiteral("Videz le panier en cours avant de reprendre un panier en attente."));
        const PanierAttenteLocal &panier = *trouve;
        // The whole document is decoded before the first line is inserted.
        for (const auto &ligne : LignesPanierDocument::decoder(panier.lignesJson()))
            _base.inserer(_lignes, ligne);
        _base.ecrireEtat(QString::fromLatin1(cleRemise), QString::number(panier.remiseMineur()));
        _base.supprimer(_paniers, _paniers.uuid().egal(uuid));
    });
}
