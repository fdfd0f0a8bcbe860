#pragma once

#include "data/tables/biens.h"
#include "data/tables/biens_reservations.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "ui/biens/choix_client.h"

#include <QDate>

#include <optional>
#include <vector>

class ChampTexte;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class SessionController;

// Lets an available property to a customer from a start day, until an end
// day or without end, with its rent, charges, deposit, due day and, for a
// vehicle, an optional driver.
class LocationFormPage : public PageChargee
{
public:
    LocationFormPage(SessionController &session, QString bienUuid, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _choisirDate(bool debut);
    void _montrerDates();
    void _enregistrer();

    SessionController &_session;
    QString _bienUuid;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::optional<BienLocal> _bien;
    std::vector<ChauffeurLocal> _chauffeurs;
    ClientChoisi _locataire;
    QDate _debut;
    // None for a lease without end.
    std::optional<QDate> _fin;

    QLabel *_texteDebut = nullptr;
    QLabel *_texteFin = nullptr;
    QToolButton *_effacerFin = nullptr;
    ChampTexte *_loyer = nullptr;
    ChampTexte *_charges = nullptr;
    ChampTexte *_depot = nullptr;
    ChampTexte *_jour = nullptr;
    QComboBox *_chauffeur = nullptr;
    QPlainTextEdit *_notes = nullptr;
};
