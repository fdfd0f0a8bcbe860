#pragma once

#include "biens/solde_proprietaire.h"
#include "data/tables/biens_proprietaires.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class QToolButton;
class RequeteSurveillee;
class SessionController;

// One owner, following its row: contact, commission, what is owed to the
// owner, kept up to date whenever a rent, a lease, a property or a payout
// changes, and the payouts made.
class ProprietaireDetailPage : public PageChargee
{
public:
    ProprietaireDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~ProprietaireDetailPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_corps(const ProprietaireLocal &proprietaire);
    QWidget *_carteSolde(const SoldeProprietaire &solde);
    void _calculerSolde();
    void _reverser(qint64 solde);
    QCoro::Task<> _supprimer();

    SessionController &_session;
    QString _uuid;
    // The base currency the body was last built with.
    Monnaie _monnaie;
    std::optional<ProprietaireLocal> _proprietaire;
    std::vector<ReversementLocal> _reversements;
    // None while it cannot be known.
    std::optional<SoldeProprietaire> _solde;
    QSet<QString> _droits;
    QToolButton *_modifier;
    QToolButton *_supprimerBouton;
    std::vector<std::unique_ptr<RequeteSurveillee>> _surveillances;
};
