#pragma once

#include "data/tables/biens_reservations.h"
#include "socle/widgets/page_chargee.h"

#include <QDate>

#include <optional>

class ChampTexte;
class Interrupteur;
class QLabel;
class QToolButton;
class SessionController;

// A new driver, or one driver's contact, licence and activity to change or
// the driver to delete.
class ChauffeurFormPage : public PageChargee
{
public:
    explicit ChauffeurFormPage(SessionController &session, std::optional<ChauffeurLocal> chauffeur = std::nullopt,
                               QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override { co_return; }
    QWidget *construireCorps() override;

private:
    void _montrerExpiration();
    void _choisirExpiration();
    void _enregistrer();
    QCoro::Task<> _supprimer();

    SessionController &_session;
    std::optional<ChauffeurLocal> _chauffeur;
    // Set once, it can change but not be cleared here.
    std::optional<QDate> _expire;
    bool _actif = true;

    ChampTexte *_nom = nullptr;
    ChampTexte *_tel = nullptr;
    ChampTexte *_permis = nullptr;
    QLabel *_texteExpire = nullptr;
    Interrupteur *_interrupteur = nullptr;
};
