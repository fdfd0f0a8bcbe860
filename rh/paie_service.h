/*
 * Passes payroll calls on to three use-case objects held by value and gives their results back
 * unchanged. Adjustment calls go to _ajustements, payslip calls to _bulletins, and tax scale and
 * contribution calls to _reglages, while the month helpers go to free functions. A rule about pay
 * therefore belongs in the use case, not in these forwarding bodies. The observer calls give the
 * caller a Surveillance that it owns and must keep for as long as it wants to be told of changes.
 */
#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "rh/ajustements_paie.h"
#include "rh/bulletins_paie.h"
#include "rh/conges_presences.h"
#include "rh/lectures_rh.h"
#include "rh/libelles_paie.h"
#include "rh/reglages_paie.h"
#include "rh/periodes_paie.h"
#include "rh/saisie_cotisation.h"

#include <QDate>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Payroll on the workstation, as the pages and the session reach it: one
// entry over the use cases that share the management context (each
// employee's monthly adjustments, the payslips the server computes, the
// income-tax scale and the contributions). Nothing here computes pay. A
// refusal is a GestionException with its own code, thrown before anything is
// written.
class PaieService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    // The database is kept by reference, through _lectures among others, so it must outlive the
    // service. The clock and the uuid generator are taken over by the base class.
    PaieService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~PaieService();

    // The leading :: reaches the free function. Without it the name would find this static member,
    // which would call itself without end.
    static QString periodeDe(const QDate &jour) { return ::periodeDe(jour); }
    static QString libellePeriode(const QString &periode) { return ::libellePeriode(periode); }
    static bool estGain(const QString &typeAjustement) { return AjustementsPaie::estGain(typeAjustement); }
    // Today by the injected clock, not the system's, so whoever builds the service decides what
    // day it is.
    QDate aujourdhui() const { return _horloge().date(); }

    Surveillance observerAjustements(const QString &employeUuid,
                                     std::function<void(const std::vector<AjustementPaieLocal> &)> ecouteur)
    {
        return _ajustements.observer(employeUuid, std::move(ecouteur));
    }
    // Gives the uuid of the new adjustment.
    QString ajouterAjustement(const QString &employeUuid, const QString &type, const QString &libelle, qint64 montant,
                              const QString &periode, bool imposable, bool recurrent)
    {
        return _ajustements.ajouter(employeUuid, type, libelle, montant, periode, imposable, recurrent);
    }
    void supprimerAjustement(const QString &uuid) { _ajustements.supprimer(uuid); }

    Surveillance observerBulletins(const QString &periode, std::function<void(const std::vector<BulletinLocal> &)> ecouteur)
    {
        return _bulletins.observerMois(periode, std::move(ecouteur));
    }
    // Watches one payslip by uuid, where observerBulletins above takes a month; the listener gets
    // an optional because the row may not exist.
    Surveillance observerBulletin(const QString &uuid, std::function<void(const std::optional<BulletinLocal> &)> ecouteur)
    {
        return _bulletins.observer(uuid, std::move(ecouteur));
    }
    std::optional<BulletinLocal> bulletin(const QString &uuid) { return _bulletins.bulletin(uuid); }
    std::vector<BulletinLigneLocale> lignes(const QString &bulletinUuid) { return _bulletins.lignes(bulletinUuid); }
    bool generationEnAttente(const QString &periode) { return _bulletins.generationEnAttente(periode); }
    void demanderGeneration(const QString &periode) { _bulletins.demanderGeneration(periode); }
    void validerBulletin(const QString &uuid) { _bulletins.valider(uuid); }
    void payerBulletin(const QString &uuid) { _bulletins.payer(uuid); }
    void supprimerBulletin(const QString &uuid) { _bulletins.supprimer(uuid); }

    Surveillance observerBareme(std::function<void(const std::vector<BaremeItsLocal> &)> ecouteur)
    {
        return _reglages.observerBareme(std::move(ecouteur));
    }
    // Without a uuid a new bracket is created; with one, that bracket is written over. The key
    // comes back in both cases. An absent max leaves the bracket without an upper bound, and the
    // rate is a percentage from 0 to 100.
    QString enregistrerTranche(qint64 min, std::optional<qint64> max, double taux, qint64 partDeductible,
                               qint64 ordre, const std::optional<QString> &uuid)
    {
        return _reglages.enregistrerTranche(min, max, taux, partDeductible, ordre, uuid);
    }
    void supprimerTranche(const QString &uuid) { _reglages.supprimerTranche(uuid); }
    Surveillance observerCotisations(std::function<void(const std::vector<CotisationLocale> &)> ecouteur)
    {
        return _reglages.observerCotisations(std::move(ecouteur));
    }
    // The uuid works as for a bracket: none creates, a given one overwrites. It also keeps the
    // contribution from being refused for bearing its own code.
    QString enregistrerCotisation(const SaisieCotisation &saisie, const std::optional<QString> &uuid)
    {
        return _reglages.enregistrerCotisation(saisie, uuid);
    }
    void supprimerCotisation(const QString &uuid) { _reglages.supprimerCotisation(uuid); }

private:
    // Members are built in this order, and _ajustements receives _lectures, so _lectures must stay
    // declared above it.
    LecturesRh _lectures;
    AjustementsPaie _ajustements;
    BulletinsPaie _bulletins;
    ReglagesPaie _reglages;
};
