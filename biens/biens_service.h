#pragma once

#include "biens/bien_exception.h"
#include "biens/bien_saisie.h"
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
    // "VB-", "LOC-" or "RB-" and the uuid's first six characters.
    static QString _numero(const QString &prefixe, const QString &uuid);
};
