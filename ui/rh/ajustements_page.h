#pragma once

#include "rh/paie_service.h"
#include "socle/widgets/page_titree.h"

#include <QWidget>

class AvecMonnaie;
class Monnaie;
class SessionController;

// One employee's bonuses, benefits, deductions and advances, latest month
// first, following the table; each deleted at once, new ones added in a
// dialog for any month.
class AjustementsPage : public QWidget
{
public:
    AjustementsPage(SessionController &session, QString employeUuid, QWidget *parent = nullptr);
    ~AjustementsPage() override;

private:
    QWidget *_liste(const Monnaie &monnaie);
    QWidget *_ligne(const AjustementPaieLocal &ajustement, const Monnaie &monnaie);
    void _ajouter();

    SessionController &_session;
    QString _employeUuid;
    std::vector<AjustementPaieLocal> _ajustements;
    AvecMonnaie *_monnaie;
    PaieService::Surveillance _suivi;
};
