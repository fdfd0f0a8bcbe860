#pragma once

#include "data/tables/rh.h"
#include "data/tables/rh_conges.h"
#include "socle/widgets/page_chargee.h"

#include <QDate>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class SessionController;

// A leave request: the employee among the active ones, the leave type, the
// first and last day with the working days between them, and an optional
// motive. The service checks the request; the form only asks for an
// employee, and closes once the request is recorded.
class CongeFormPage : public PageChargee
{
public:
    // employeUuid: the employee the request is for, when the opener knows it.
    CongeFormPage(SessionController &session, std::optional<QString> employeUuid = std::nullopt,
                  QDate aujourdhui = QDate::currentDate(), QWidget *parent = nullptr);
    ~CongeFormPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_ligneJour(const QString &nom, const QString &prefixe, QLabel *&texte);
    void _choisirJour(bool premier);
    void _actualiserJours();
    void _valider();

    SessionController &_session;
    std::optional<QString> _employeUuid;
    QString _type = texteDe(CongeLocalTypeConge::annuel);
    QDate _debut;
    QDate _fin;
    QString _motif;
    std::vector<EmployeLocal> _actifs;

    QLabel *_texteDebut = nullptr;
    QLabel *_texteFin = nullptr;
    QLabel *_texteJours = nullptr;
};
