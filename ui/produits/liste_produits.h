#pragma once

#include "monnaie.h"

#include <QAbstractListModel>
#include <QSet>

#include <vector>

class LigneResultat;
class ProduitsLocauxTable;

// The product list as shown: every product that one live query reads, then
// the rows that the search and the inactive flag let pass. The search works on
// lower-cased copies made once per read, and narrows the last result while
// the user goes on typing, so that a keystroke over tens of thousands of
// products stays within a frame.
class ListeProduits : public QAbstractListModel
{
public:
    enum Role { sousTitreRole = Qt::UserRole + 1, uuidRole, enAttenteRole };

    explicit ListeProduits(QObject *parent = nullptr);

    // The live query: the columns the list shows, ordered by label.
    static QString requete(const ProduitsLocauxTable &table);
    void definirLignes(const std::vector<LigneResultat> &lignes);
    void definirMonnaie(const Monnaie &monnaie);
    void definirEnAttente(const QSet<QString> &uuids);
    // inactifs: the products whose statut is not "ac" pass too.
    void filtrer(const QString &recherche, bool inactifs);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Produit
    {
        QString uuid;
        QString libelle;
        QString codebarre;
        QString statut;
        qint64 prixVenteMineur;
        qint64 stockMilli;
        bool actif;
        // The label and the barcode lower-cased, one line each: one search
        // per row, and no match can span both.
        QString cherchable;
    };

    bool _passe(const Produit &produit) const;
    void _appliquer(bool depuisLesVisibles);

    std::vector<Produit> _produits;
    std::vector<int> _visibles;
    QString _recherche;
    bool _inactifs = false;
    Monnaie _monnaie = Monnaie::parDefaut();
    QSet<QString> _enAttente;
};
