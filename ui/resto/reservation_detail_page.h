#pragma once

#include "data/tables/referentiels.h"
#include "data/tables/resto_reservations.h"
#include "domain/monnaie.h"
#include "ui/commun/page_fiche.h"

#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QToolButton;
class RequeteSurveillee;
class SessionController;

// One table booking as it is stored, followed live: who, when, its status
// and deposits, the status changes and the deposits and refunds the user's
// rights allow, and its payment movements. Deleted, it closes.
class ReservationDetailPage : public PageFiche
{
public:
    ReservationDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~ReservationDetailPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_corps(const ReservationLocale &reservation);
    QWidget *_statuts(const ReservationLocale &reservation);
    QWidget *_boutonsArgent(const ReservationLocale &reservation);
    QWidget *_paiements();
    QCoro::Task<> _acompte();
    QCoro::Task<> _rembourser();
    QCoro::Task<> _supprimer();
    bool _modifiable() const;

    // Asks for an amount in minor units: -1 for a text that reads as none, so
    // that the service refuses it with its own message; none when cancelled.
    // With moyens (even none), the choice of the means, its code handed to
    // surMoyen on "Valider".
    static QCoro::Task<std::optional<qint64>>
    _montant(QWidget *contexte, QString titre, Monnaie monnaie,
             std::optional<std::vector<MoyenPaiementLocal>> moyens = std::nullopt,
             std::function<void(const QString &)> surMoyen = {});

    SessionController &_session;
    QString _uuid;
    Monnaie _monnaie = Monnaie::parDefaut();
    QSet<QString> _droits;
    std::optional<ReservationLocale> _reservation;
    std::vector<ReservationPaiementLocal> _mouvements;
    QToolButton *_modifier;
    QToolButton *_suppression;
    std::unique_ptr<RequeteSurveillee> _surveillanceReservation;
    std::unique_ptr<RequeteSurveillee> _surveillanceMouvements;
};
