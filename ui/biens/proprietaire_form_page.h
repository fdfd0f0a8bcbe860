/*
 * Declares a form page that serves both creation and editing, chosen by whether an owner is passed
 * in. The loading step has nothing to fetch, so the body is built from what the constructor
 * received.
 */
#pragma once

#include "data/tables/biens_proprietaires.h"
#include "socle/widgets/page_chargee.h"

#include <optional>

class ChampTexte;
class QPlainTextEdit;
class SessionController;

// A new owner, or one owner's contact, agency commission and notes to change.
class ProprietaireFormPage : public PageChargee
{
public:
    explicit ProprietaireFormPage(SessionController &session, std::optional<ProprietaireLocal> proprietaire = std::nullopt,
                                  QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override { co_return; }
    QWidget *construireCorps() override;

private:
    void _enregistrer();

    SessionController &_session;
    // None when creating; otherwise the page's own copy of the row.
    std::optional<ProprietaireLocal> _proprietaire;
    ChampTexte *_nom = nullptr;
    ChampTexte *_tel = nullptr;
    ChampTexte *_email = nullptr;
    ChampTexte *_taux = nullptr;
    QPlainTextEdit *_notes = nullptr;
};
