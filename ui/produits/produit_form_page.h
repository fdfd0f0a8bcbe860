#pragma once

#include "domain/monnaie.h"
#include "data/tables/produits.h"
#include "data/tables/referentiels.h"
#include "socle/widgets/page_chargee.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class ChampTexte;
class Interrupteur;
class QComboBox;
class SessionController;

// Creates or edits one product: label, barcode (typed or scanned), type,
// stock management, category, VAT rate (a new one can be added on the spot),
// unit, the two prices including VAT typed in the base currency and the two
// excluding VAT worked out from them; closes once saved or deleted.
class ProduitFormPage : public PageChargee
{
public:
    // typeInitial: the type of a new product; an existing one keeps its own.
    ProduitFormPage(SessionController &session, std::optional<QString> uuid,
                    QString typeInitial = QStringLiteral("Simple"), QWidget *parent = nullptr);

    bool _creation() const { return !_uuid.has_value(); }

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _lire();
    QWidget *_construireFormulaire();
    void _remplirTva();
    void _enregistrer();
    QCoro::Task<> _supprimer();
    QCoro::Task<> _creerTaux();
    void _scanner();
    void _recalculer();
    qint64 _tauxBp() const;
    QString _montant(qint64 mineur) const;

    SessionController &_session;
    std::optional<QString> _uuid;
    const QString _typeInitial;
    Monnaie _monnaie = Monnaie::parDefaut();
    bool _gestionStockMagasin = true;
    std::vector<CategorieLocale> _categories;
    std::vector<TvaLocale> _tvas;
    std::optional<QString> _tvaCode;
    std::optional<QString> _categorieUuid;
    std::optional<ProduitLocal> _produit;
    QString _type;
    bool _gestionStock = true;
    bool _actif = true;

    ChampTexte *_libelle = nullptr;
    ChampTexte *_codebarre = nullptr;
    ChampTexte *_unite = nullptr;
    ChampTexte *_prixVente = nullptr;
    ChampTexte *_prixAchat = nullptr;
    ChampTexte *_prixVenteHt = nullptr;
    ChampTexte *_prixAchatHt = nullptr;
    ChampTexte *_seuil = nullptr;
    ChampTexte *_stockInitial = nullptr;
    QComboBox *_listeTva = nullptr;
};
