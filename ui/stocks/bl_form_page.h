#pragma once

#include "data/tables/achats_commandes.h"
#include "data/tables/achats_livraisons.h"
#include "data/tables/fournisseurs.h"
#include "data/tables/produits.h"
#include "documents/document_simple.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <QHash>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class SessionController;

// One delivery note, or a new one, free or taken from a purchase order: its
// number, supplier, date, comment and received lines, saved as a draft,
// validated into stock, cancelled, deleted, and printed or shared as its
// "Bon de livraison". Only a draft is edited.
class BlFormPage : public PageChargee
{
public:
    // uuid: the note to open; commandeUuid: the order a new note takes over.
    explicit BlFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                        std::optional<QString> commandeUuid = std::nullopt, QWidget *parent = nullptr);
    ~BlFormPage() override;

    // What the "Bon de livraison" shows now, unsaved changes included.
    DocumentSimple document() const;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    struct LigneEdit
    {
        QString produitUuid{};
        qint64 quantiteLivreeMilli = 0;
        std::optional<QString> datePeremption{};
        qint64 puAchatHtMineur = 0;
        qint64 quantiteCommandeeMilli = 0;
    };

    bool _modifiable() const;
    bool _creation() const { return !_uuid; }
    qint64 _totalHt() const;
    QString _libelle(const QString &produitUuid) const;
    QWidget *_fournisseur();
    QWidget *_commandeLiee();
    QWidget *_commentaire();
    QWidget *_articles();
    QWidget *_carte(size_t rang);
    QWidget *_totaux();
    QWidget *_boutons();
    void _reprendreCommande(const QString &commandeUuid);
    void _ajouter();
    QCoro::Task<> _editerLigne(size_t rang);
    std::optional<QString> _enregistrer(bool silencieux);
    void _valider();
    QCoro::Task<> _annuler();
    QCoro::Task<> _supprimer();

    SessionController &_session;
    std::optional<QString> _uuid;
    std::optional<QString> _commandeDonnee;
    QString _numero;
    QString _texteCommentaire;
    std::optional<QString> _fournisseurChoisi;
    std::optional<QString> _commandeUuid;
    QString _date;
    std::vector<LigneEdit> _lignes;
    std::optional<BonLivraisonLocal> _bon;
    std::vector<FournisseurLocal> _fournisseurs;
    std::vector<CommandeLocale> _livrables;
    QHash<QString, ProduitLocal> _produits;
    Monnaie _monnaie = Monnaie::parDefaut();
    // The note a save of this page made, for a page opened for a new one.
    std::optional<QString> _enregistre;
};
