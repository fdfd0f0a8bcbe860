#pragma once

#include "rh/paie_service.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class AvecMonnaie;
class Monnaie;
class QVBoxLayout;
class SessionController;

// The payroll settings the server applies: the social contributions and the
// income-tax brackets, each list following its table, with their forms;
// a bracket goes at once, a contribution after a confirmation.
class ParametragePaie : public QWidget
{
public:
    explicit ParametragePaie(SessionController &session, QWidget *parent = nullptr);
    ~ParametragePaie() override;

private:
    QWidget *_construire(const Monnaie &monnaie);
    QWidget *_entete(const QString &nom, const QString &titre, std::function<void()> ajouter);
    QWidget *_cotisations(const Monnaie &monnaie);
    QWidget *_bareme(const Monnaie &monnaie);
    QCoro::Task<> _supprimerCotisation(QString uuid, QString libelle);

    SessionController &_session;
    // Before the currency's provider, which builds the lists at once.
    std::vector<CotisationLocale> _listeCotisations;
    std::vector<BaremeItsLocal> _tranches;
    AvecMonnaie *_monnaie;
    PaieService::Surveillance _suiviCotisations;
    PaieService::Surveillance _suiviBareme;
};
