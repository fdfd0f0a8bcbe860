/*
 * Declares the sale form and the state it carries from loading, through entry, to saving.
 */
#pragma once

#include "data/tables/biens.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "ui/biens/choix_client.h"

#include <optional>

class ChampTexte;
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
    void _enregistrer();

    SessionController &_session;
    QString _bienUuid;
    // Replaced in charger; the default only holds until then.
    Monnaie _monnaie = Monnaie::parDefaut();
    std::optional<BienLocal> _bien;
    ClientChoisi _client;

    // The three fields stay null until construireCorps creates them; the form's widget tree owns
    // them, not this class.
    ChampTexte *_prix = nullptr;
    ChampTexte *_avance = nullptr;
    QPlainTextEdit *_notes = nullptr;
};
