#pragma once

#include "data/tables/produits.h"
#include "data/tables/resto_commandes.h"
#include "data/tables/resto_tables.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// One restaurant order, at a table or to take away: products found by text
// or barcode are added, lines changed, removed, served and sent to the
// kitchen, and the order is held, moved, cancelled or handed to the till's
// payment page. Every change goes through the restaurant service; the screen
// follows the stored order and its lines.
class CommandeRestoPage : public PageChargee
{
public:
    // commandeUuid: the order to follow; none opens a new one at the first
    // product. tableUuid: the order's table; none for take-away.
    CommandeRestoPage(SessionController &session, std::optional<QString> commandeUuid = std::nullopt,
                      std::optional<QString> tableUuid = std::nullopt, QWidget *parent = nullptr);
    ~CommandeRestoPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    // No row yet, or an order still in progress.
    bool _modifiable() const;
    bool _droit(const QString &code) const;
    void _suivre();
    // What follows the order row: title, banner, search, menu, bottom bar.
    void _majCommande();
    void _majLignes();
    QWidget *_ligne(const CommandeRestoLigneLocale &ligne);
    void _chercher(const QString &texte);
    void _montrerResultats();
    void _scanner();
    void _ajouter(const QString &produitUuid);
    void _majMenu();
    void _changerQuantite(const QString &ligneUuid, qint64 quantite);
    QCoro::Task<> _retirer(CommandeRestoLigneLocale ligne);
    QCoro::Task<> _envoyerEnCuisine();
    QCoro::Task<> _encaisser();
    QCoro::Task<> _changerTable();
    QCoro::Task<> _transferer();
    QCoro::Task<> _annuler();

    SessionController &_session;
    QString _commandeUuid;
    const std::optional<QString> _tableUuid;

    QSet<QString> _droits;
    Monnaie _monnaie = Monnaie::parDefaut();
    QHash<QString, ProduitLocal> _produits;
    std::optional<TableRestoLocale> _table;
    std::vector<ProduitLocal> _resultats;
    std::optional<CommandeRestoLocale> _commande;
    std::vector<CommandeRestoLigneLocale> _lignes;
    std::unique_ptr<RequeteSurveillee> _suiviCommande;
    std::unique_ptr<RequeteSurveillee> _suiviLignes;

    QLabel *_bandeau = nullptr;
    QWidget *_recherche = nullptr;
    QLineEdit *_champRecherche = nullptr;
    QVBoxLayout *_listeResultats = nullptr;
    QVBoxLayout *_zoneLignes = nullptr;
    QWidget *_contenuLignes = nullptr;
    QLabel *_total = nullptr;
    QPushButton *_cuisine = nullptr;
    QPushButton *_encaisserBouton = nullptr;
    QToolButton *_boutonMenu = nullptr;
    QMenu *_menu = nullptr;
};
