#pragma once

#include "data/tables/produits.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <QCoro/QCoroTask>

#include <QHash>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class SessionController;

// The composition of one dish or menu: its components with their quantity
// per portion, the cost they make as they are typed, and the sale price. The
// lines change on the page only, until saved; the page closes once saved or
// emptied.
class CompositionPage : public PageChargee
{
public:
    CompositionPage(SessionController &session, QString produitUuid, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    struct Ligne
    {
        QString composantUuid;
        // As typed.
        QString quantite;
    };

    QWidget *_carteCout();
    QWidget *_carteLigne(std::size_t index);
    QString _libelle(const QString &produitUuid) const;
    qint64 _coutEstime() const;
    void _majCout();
    void _ajouter();
    void _enregistrer();
    QCoro::Task<> _vider();

    SessionController &_session;
    const QString _produitUuid;
    std::optional<ProduitLocal> _produit;
    std::vector<Ligne> _lignes;
    QHash<QString, ProduitLocal> _produits;
    Monnaie _monnaie = Monnaie::parDefaut();
    bool _enregistrement = false;
    QLabel *_cout = nullptr;
    QToolButton *_boutonVider = nullptr;
};
