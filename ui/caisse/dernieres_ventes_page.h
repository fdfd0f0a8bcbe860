#pragma once

#include "data/tables/ventes.h"

#include <QWidget>

#include <memory>
#include <vector>

class AvecMonnaie;
class LigneCompte;
class Monnaie;
class RequeteSurveillee;
class SessionController;

// The latest sales of the workstation, newest first, live from the local
// table, the cancelled ones struck through in red; a row opens the sale's
// receipt.
class DernieresVentesPage : public QWidget
{
public:
    explicit DernieresVentesPage(SessionController &session, QWidget *parent = nullptr);
    ~DernieresVentesPage() override;

private:
    QWidget *_construire(const Monnaie &monnaie);
    LigneCompte *_ligne(const VenteLocale &vente, const Monnaie &monnaie);

    SessionController &_session;
    std::vector<VenteLocale> _ventes;
    AvecMonnaie *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
