#pragma once

#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "tresorerie/lectures_tresorerie.h"
#include "tresorerie/versements_a_faire.h"

#include <QDateTime>

#include <optional>
#include <vector>

class BoutonFlottant;
class SessionController;

// The cash remittances of the till sessions: those queued here and not yet
// back from the server, then the last ones the server recorded. Users who
// may remit open the form from it; the list reads again after a remittance.
class VersementsPage : public PageChargee
{
    Q_OBJECT

public:
    explicit VersementsPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_enAttente(const VersementEnAttente &versement) const;
    QWidget *_enregistre(const VersementEnregistre &versement) const;
    void _nouveau();

    SessionController &_session;
    BoutonFlottant *_ajout;
    Monnaie _monnaie = Monnaie::parDefaut();
    bool _peutVerser = false;
    std::vector<VersementEnAttente> _attente;
    // None while the remittances have not reached the workstation.
    std::optional<std::vector<VersementEnregistre>> _versements;
    std::optional<QDateTime> _misAJourLe;
};
