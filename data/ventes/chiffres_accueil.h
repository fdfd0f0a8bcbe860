#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class AppDatabase;

// The home page's key figures; amounts in minor units of the base currency.
struct ChiffresAccueil
{
    qint64 caJourMineur = 0;
    qint64 ventesJour = 0;
    // Only ever computed on the workstation.
    qint64 caHierMineur = 0;
    qint64 caMoisMineur = 0;
    qint64 ventesMois = 0;
    qint64 stockValeurMineur = 0;
    qint64 nbProduits = 0;
    qint64 nbAlertesStock = 0;
    std::optional<qint64> margeMoisMineur{};
    std::optional<QString> tauxMargeMois{};
    // (label, amount), oldest first.
    std::vector<std::pair<QString, qint64>> serieSeptJours{};
    // The figures came from the server, that is from every workstation.
    bool tousAppareils = false;

    // Rounded half away from zero; 0 without sales.
    qint64 panierMoyenJour() const;
};

// The figures as this workstation's own database gives them at that moment.
// Days are calendar days of the local time zone, so a day of 23 or 25 hours
// still counts as one.
ChiffresAccueil chiffresLocaux(AppDatabase &db, const QDateTime &maintenant);

// The same figures in parts of a few index ranges each, for a caller that
// spreads them over turns of the event loop: applied in order to one object,
// they give chiffresLocaux's.
using PartieChiffres = std::function<void(AppDatabase &db, ChiffresAccueil &chiffres)>;
std::vector<PartieChiffres> partiesChiffresLocaux(const QDateTime &maintenant);
