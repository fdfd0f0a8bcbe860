#pragma once

#include "data/tables/biens_locations.h"
#include "documents/document_simple.h"
#include "domain/monnaie.h"
#include "ui/biens/contexte_bien.h"
#include "ui/commun/page_fiche.h"

#include <memory>
#include <optional>
#include <vector>

class MenuDocument;
class RequeteSurveillee;
class SessionController;

// One lease, following its row and its instalments: the tenant, the period,
// the amounts, each instalment to collect, the termination, and its
// schedule to print or share.
class LocationBienPage : public PageFiche
{
public:
    LocationBienPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~LocationBienPage() override;

    // The schedule as it stands; the lease must be there.
    DocumentSimple echeancier();

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_corps(const LocationBienLocale &location);
    QWidget *_ligneEcheance(const EcheanceLoyerLocale &echeance, const QString &aujourdhui, bool encaissable);
    QCoro::Task<> _encaisser(EcheanceLoyerLocale echeance);
    QCoro::Task<> _resilier(QString uuid);

    SessionController &_session;
    QString _uuid;
    // The base currency the body was last built with.
    Monnaie _monnaie;
    std::optional<LocationBienLocale> _location;
    std::vector<EcheanceLoyerLocale> _echeances;
    // Empty until read: no names, no buttons.
    ContexteBien _contexte;
    MenuDocument *_document;
    std::unique_ptr<RequeteSurveillee> _surveillance;
    std::unique_ptr<RequeteSurveillee> _surveillanceEcheances;
};
