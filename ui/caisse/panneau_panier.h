#pragma once

#include "caisse/ligne_panier.h"
#include "caisse/panier_calcule.h"
#include "data/tables/caisse.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class CaissePage;
class ObservationPanier;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// The lower part of the open till: the basket as the till service computes
// it, followed live, with its quantities, line and global discounts, parked
// baskets, client and context, and the way to the payment. It keeps no copy
// of the basket: every change goes to the service through the page's action
// runner, and the new basket comes back through the stream.
class PanneauPanier : public QWidget
{
public:
    PanneauPanier(CaissePage &page, SessionController &session, QWidget *parent = nullptr);
    ~PanneauPanier() override;

    // Drawn again from the last basket and parked baskets, in the page's
    // currencies of now.
    void actualiser();
    // To the payment, when the basket has lines.
    void encaisser();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    bool _aDesLignes() const { return !_panier.lignes.empty(); }
    QWidget *_boiteLignes();
    QWidget *_lignePanier(const LignePanier &ligne);
    QWidget *_rangeeTotaux();
    QToolButton *_menuActions();
    void _ajusterBoite();

    QCoro::Task<> _remiseLigne(LignePanier ligne);
    QCoro::Task<std::optional<qint64>> _saisirMontant(QString titre, QString depart);
    QCoro::Task<> _remiseTotale();
    QCoro::Task<> _mettreEnAttente();
    QCoro::Task<> _voirAttentes(std::vector<PanierAttenteLocal> attentes);
    QCoro::Task<> _encaisser();

    CaissePage &_page;
    SessionController &_session;
    PanierCalcule _panier;
    std::vector<PanierAttenteLocal> _attentes;
    QVBoxLayout *_disposition;
    QWidget *_boite = nullptr;
    QWidget *_totaux = nullptr;
    std::unique_ptr<ObservationPanier> _observation;
    std::unique_ptr<RequeteSurveillee> _surveillanceAttentes;
};
