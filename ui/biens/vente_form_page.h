#pragma once

#include "data/tables/biens.h"
#include "domain/monnaie.h"
#include "src/widgets/page_chargee.h"

#include <optional>

class ChampTexte;
class LigneCompte;
class QPlainTextEdit;
class SessionController;

// Sells an available property to a customer, with an optional advance, in
// the base currency.
class VenteFormPage : public PageChargee
{
public:
    VenteFormPage(SessionController &session, QString bienUuid, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QCoro::Task<> _choisirClient();
    void _enregistrer();

    SessionController &_session;
    QString _bienUuid;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::optional<BienLocal> _bien;
    std::optional<QString> _clientUuid;
    QString _clientNom;

    LigneCompte *_client = nullptr;
    ChampTexte *_prix = nullptr;
    ChampTexte *_avance = nullptr;
    QPlainTextEdit *_notes = nullptr;
};
