#pragma once

#include "data/tables/biens.h"
#include "data/tables/clients.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <QDate>

#include <vector>

class ChampTexte;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class SessionController;

// Books a property for a customer from one day to another, both included,
// with an optional deposit; the booking then waits for its validation.
class ReservationBienFormPage : public PageChargee
{
public:
    ReservationBienFormPage(SessionController &session, Monnaie monnaie, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _choisirDate(bool debut);
    void _montrerDates();
    void _enregistrer();

    SessionController &_session;
    Monnaie _monnaie;
    std::vector<BienLocal> _biens;
    std::vector<ClientLocal> _clients;
    QDate _debut;
    QDate _fin;

    QComboBox *_bien = nullptr;
    QComboBox *_client = nullptr;
    QLabel *_texteDebut = nullptr;
    QLabel *_texteFin = nullptr;
    ChampTexte *_acompte = nullptr;
    QPlainTextEdit *_notes = nullptr;
};
