#pragma once

#include "ui/caisse/recu_donnees.h"
#include "socle/widgets/page_chargee.h"

#include <QString>

#include <memory>
#include <optional>

class AppDatabase;
class SessionController;
struct ChargementTicket;

// The receipt of one sale made on this workstation: the receipt on screen,
// whether the sale has reached the server, its e-invoice certification, and
// share, print, cancel (with the right) and a new sale. Read once when
// first shown; only the synchronisation line and the certification block
// follow their rows while shown.
class TicketPage : public PageChargee
{
    Q_OBJECT

public:
    TicketPage(SessionController &session, QString venteUuid, QWidget *parent = nullptr);
    ~TicketPage() override;

    // The receipt printed and shared; none while loading or after a failed load.
    const std::optional<RecuDonnees> &recu() const { return _recu; }

protected:
    void showEvent(QShowEvent *evenement) override;
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;
    QString texteEchecLecture(const std::exception_ptr &echec) const override;

private:
    using Action = QCoro::Task<> (RecuDonnees::*)(QWidget *) const;

    // The seven readings, one after the other.
    static ChargementTicket _charger(SessionController &session, AppDatabase &db, const QString &venteUuid);
    QWidget *_corps(const ChargementTicket &charge);
    QWidget *_boutons(const VenteLocale &vente);
    // One row of the totals: the label at the left, the value at the right.
    static QWidget *_total(const QString &libelle, const QString &valeur, bool gras = false);
    // Runs the print or the share; a failure says "Action impossible : " in red.
    void _action(Action action);
    void _annuler(const VenteLocale &vente);

    SessionController &_session;
    QString _venteUuid;
    std::optional<RecuDonnees> _recu;
    std::unique_ptr<ChargementTicket> _charge;
};
