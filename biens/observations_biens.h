#pragma once

#include "data/app_database.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// The live lists of the property pages. Each stream hands its rows at once,
// then after every change of its table, until the surveillance is dropped.
class ObservationsBiens
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;
    template<class L>
    using Ecouteur = std::function<void(const std::vector<L> &)>;

    explicit ObservationsBiens(AppDatabase &db);

    Surveillance biens(Ecouteur<BienLocal> ecouteur) const;
    Surveillance bien(const QString &uuid, std::function<void(const std::optional<BienLocal> &)> ecouteur) const;
    Surveillance ventes(Ecouteur<VenteBienLocale> ecouteur) const;
    Surveillance locations(Ecouteur<LocationBienLocale> ecouteur) const;
    Surveillance echeances(const QString &locationUuid, Ecouteur<EcheanceLoyerLocale> ecouteur) const;
    Surveillance proprietaires(Ecouteur<ProprietaireLocal> ecouteur) const;
    Surveillance reversements(const QString &proprietaireUuid, Ecouteur<ReversementLocal> ecouteur) const;
    Surveillance reservations(Ecouteur<ReservationBienLocale> ecouteur) const;
    Surveillance chauffeurs(Ecouteur<ChauffeurLocal> ecouteur) const;
    // Those of one property when a uuid is given, else all.
    Surveillance interventions(const std::optional<QString> &bienUuid, Ecouteur<InterventionBienLocale> ecouteur) const;

private:
    AppDatabase &_db;
};
