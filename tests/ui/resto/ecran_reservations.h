#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/tables/resto_reservations.h"

#include <QStringList>

class QPushButton;

// The booking pages in a signed-in session counting in XOF, holding only
// the rights given, with the rows the pull would write.
class EcranReservations : public EcranReferentiels
{
public:
    static const QStringList tousLesDroits;

    explicit EcranReservations(const QStringList &droits = tousLesDroits);

    void reservation(const char *uuid, const char *date, const char *heure, ReservationsLocalesCompanion autres = {});
    void paiement(const char *uuid, const char *reservationUuid, qint64 montant, const char *mode);
    void moyen(const char *code, const char *nom, bool actif = true);
    void table(const char *uuid, const char *numero, qint64 capacite, const char *statut = "libre");
    void client(const char *uuid, const char *nom);
    std::optional<ReservationLocale> stockee(const char *uuid);

    // Pushed over a first route, as the pages open it, once its body is built.
    void empiler(QWidget *page);
    void attendreCorps();
    QString titrePage() const;
    QString texte(const char *nom) const;
    QPushButton *bouton(const char *nom) const;
    // Whether the control of that name is on the page on top and not hidden.
    bool montre(const char *nom) const;
    void appuyer(const char *nom);
    // The amount dialog once shown, answered with montant after choosing
    // the means of that name when given.
    void repondreMontant(const QString &montant, const std::optional<QString> &moyen = std::nullopt);
    // The names the amount dialog offers, in order; none when it has no choice.
    std::optional<QStringList> moyensOfferts();
    // The operation types queued, in order.
    QStringList types();
};
