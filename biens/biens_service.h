#pragma once

#include "biens/bien_exception.h"
#include "biens/bien_saisie.h"
#include "biens/intervention_saisie.h"
#include "biens/location_saisie.h"
#include "biens/solde_proprietaire.h"
#include "data/app_database.h"
#include "gestion/service_local.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Monnaie;
class RequeteSurveillee;

// A property type the service accepts, with the label the pages show.
struct TypeBien
{
    QString cle;
    QString libelle;
};

// The properties of the company and what is done with them: catalogue, sales,
// leases with their rent schedules, owners and their payouts, reservations,
// drivers and follow-up. Every change checks the rights, then the rows and the
// input, and writes its local rows with one outbox operation and its undo
// snapshot; a refusal is a BienException and leaves nothing written. The
// service never talks to the server.
class BiensService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;
    template<class L>
    using Ecouteur = std::function<void(const std::vector<L> &)>;

    BiensService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~BiensService();

    // The types in the order the pages offer them.
    static const std::vector<TypeBien> &typesBien();
    // YYYY-MM-DD, the form of every date stored or sent.
    static QString dateIso(const QDate &date);
    static QString dateIso(const QDateTime &moment) { return dateIso(moment.date()); }

    std::optional<BienLocal> bien(const QString &uuid);
    // The day by the service's clock: what the pages call today.
    QDate aujourdhui() const { return _horloge().date(); }

    // The catalogue and the sales. statut: the one the form asks, the
    // stored one unless its availability switch changed it.
    QString creerBien(const BienSaisie &saisie);
    void modifierBien(const QString &uuid, const BienSaisie &saisie, const QString &statut);
    void supprimerBien(const QString &uuid);
    QString vendre(const QString &bienUuid, const QString &clientUuid, qint64 prix, qint64 avance,
                   const std::optional<QString> &notes);
    void payerVente(const QString &uuid, qint64 montant);
    void annulerVente(const QString &uuid);

    // A lease, its whole rent schedule at once, and the property let.
    QString louer(const LocationSaisie &saisie);
    // Removes the instalments due after today that received nothing.
    void resilier(const QString &uuid);
    void payerEcheance(const QString &uuid, qint64 montant);
    // 12 without end; else the calendar months from the start month to the
    // end month, both counted, kept within 1 to 60.
    static int nombreEcheances(const QDate &debut, const std::optional<QDate> &fin);
    // The start date, then the due day (kept within 1 to 28) of each
    // following month.
    static QStringList datesEcheances(const QDate &debut, qint64 jour, int n);

    // Rates in hundredths of a percent, 0 to 10000.
    QString creerProprietaire(const QString &nom, const std::optional<QString> &telephone,
                              const std::optional<QString> &email, qint64 tauxCommissionCentiemes,
                              const std::optional<QString> &notes);
    void modifierProprietaire(const QString &uuid, const QString &nom, const std::optional<QString> &telephone,
                              const std::optional<QString> &email, qint64 tauxCommissionCentiemes,
                              const std::optional<QString> &notes);
    void supprimerProprietaire(const QString &uuid);
    // The rents count for the owner who held the property on their due day.
    SoldeProprietaire soldeProprietaire(const QString &uuid);
    QString creerReversement(const QString &proprietaireUuid, qint64 montant, const QDate &date,
                             const std::optional<QString> &modePaiement);

    // Both days included.
    QString creerReservation(const QString &bienUuid, const QString &clientUuid, const QDate &debut, const QDate &fin,
                             qint64 acompte, const std::optional<QString> &notes);
    void validerReservation(const QString &uuid);
    void annulerReservation(const QString &uuid);

    QString creerChauffeur(const QString &nom, const std::optional<QString> &telephone,
                           const std::optional<QString> &numeroPermis, const std::optional<QDate> &permisExpireLe);
    void modifierChauffeur(const QString &uuid, const QString &nom, const std::optional<QString> &telephone,
                           const std::optional<QString> &numeroPermis, const std::optional<QDate> &permisExpireLe,
                           bool actif);
    // A driver named by a lease is deactivated instead.
    void supprimerChauffeur(const QString &uuid);

    QString creerIntervention(const InterventionSaisie &saisie);
    // montant: kept for a maintenance only.
    void changerStatutIntervention(const QString &uuid, const QString &statut, const std::optional<qint64> &montant);
    void supprimerIntervention(const QString &uuid);

    // Each stream hands its rows at once, then after every change of its table,
    // until the surveillance is dropped.
    Surveillance observerBiens(Ecouteur<BienLocal> ecouteur);
    Surveillance observerBien(const QString &uuid, std::function<void(const std::optional<BienLocal> &)> ecouteur);
    Surveillance observerVentes(Ecouteur<VenteBienLocale> ecouteur);
    Surveillance observerLocations(Ecouteur<LocationBienLocale> ecouteur);
    Surveillance observerEcheances(const QString &locationUuid, Ecouteur<EcheanceLoyerLocale> ecouteur);
    Surveillance observerProprietaires(Ecouteur<ProprietaireLocal> ecouteur);
    Surveillance observerReversements(const QString &proprietaireUuid, Ecouteur<ReversementLocal> ecouteur);
    Surveillance observerReservations(Ecouteur<ReservationBienLocale> ecouteur);
    Surveillance observerChauffeurs(Ecouteur<ChauffeurLocal> ecouteur);
    // Those of one property when a uuid is given, else all.
    Surveillance observerInterventions(const std::optional<QString> &bienUuid,
                                       Ecouteur<InterventionBienLocale> ecouteur);

protected:
    // Refuses with "Vous n'avez pas le droit d'effectuer cette action." unless
    // the user holds one of the codes, read anew.
    void _exiger(const QStringList &codes);
    static std::optional<QString> _net(const std::optional<QString> &texte);
    // The checks and the write of an operation in one transaction, so that a
    // second writer cannot slip between what was read and what is written.
    template<class Corps>
    auto _atomique(Corps &&corps)
    {
        return _db.transaction(std::forward<Corps>(corps));
    }
    Monnaie _monnaie();
    void _controler(const BienSaisie &saisie);
    // Refuses with "Bien introuvable." when the property is gone.
    BienLocal _bienExistant(const QString &uuid);
    // Refuses with "Choisissez un client." unless the customer is known here.
    void _exigerClient(const QString &clientUuid);
    ProprietaireLocal _proprietaireExistant(const QString &uuid);
    void _changerStatutReservation(const QString &uuid, TypeOperation type, const QString &statut,
                                   const QStringList &codes, const QString &refus,
                                   const std::function<bool(const QString &)> &permis);
    // "VB-", "LOC-" or "RB-" and the uuid's first six characters.
    static QString _numero(const QString &prefixe, const QString &uuid);
};
