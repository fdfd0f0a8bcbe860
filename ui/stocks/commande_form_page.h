#pragma once

#include "data/tables/achats_commandes.h"
#include "data/tables/fournisseurs.h"
#include "data/tables/produits.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "ui/stocks/document_commande.h"

#include <QHash>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>
#include <vector>

class SessionController;

// One purchase order, or a new one: its supplier, comment and lines in whole
// units, saved as a draft, validated or deleted through the stock service,
// and printed or shared as its "Bon de commande". Only a draft is edited.
class CommandeFormPage : public PageChargee
{
public:
    // uuid: the order to open, none for a new one.
    explicit CommandeFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                              QWidget *parent = nullptr);
    ~CommandeFormPage() override;

    // What the "Bon de commande" shows now, unsaved changes included.
    DocumentSimple document() const;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    bool _modifiable() const;
    // The stored line's price for a product already saved on the order, else
    // the product's current one.
    qint64 _puTtc(const QString &produitUuid) const;
    qint64 _totalAffiche() const;
    QWidget *_fournisseur();
    QWidget *_commentaire();
    QWidget *_articles();
    QWidget *_carte(const QString &produitUuid, qint64 quantite);
    void _changerQuantite(const QString &produitUuid, qint64 ecart);
    void _ajouter();
    void _ajouterProduit(const QString &produitUuid);
    // The order's uuid once saved, none when nothing was saved.
    std::optional<QString> _enregistrer(bool silencieux);
    void _valider();
    QCoro::Task<> _supprimer();

    SessionController &_session;
    std::optional<QString> _uuid;
    QString _texteCommentaire;
    std::optional<QString> _fournisseurChoisi;
    std::vector<std::pair<QString, qint64>> _lignes;
    std::optional<CommandeLocale> _commande;
    std::vector<FournisseurLocal> _fournisseurs;
    QHash<QString, ProduitLocal> _produits;
    QHash<QString, CommandeDetailLocal> _lignesStockees;
    Monnaie _monnaie = Monnaie::parDefaut();
    // The order a save of this page made, for a page opened for a new one.
    std::optional<QString> _enregistree;
};
