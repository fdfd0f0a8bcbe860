#pragma once

#include "biens/biens_service.h"
#include "caisse/caisse_service.h"
#include "commerciaux/documents_service.h"
#include "compta/compta_service.h"
#include "fidelite/fidelite_service.h"
#include "fne/fne_service.h"
#include "gestion/gestion_service.h"
#include "parametres/parametres_service.h"
#include "projets/projets_service.h"
#include "promotions/promotions_service.h"
#include "rapports/rapports_service.h"
#include "referentiels/referentiels_service.h"
#include "resto/commandes_clients.h"
#include "resto/plats_service.h"
#include "resto/resto_service.h"
#include "resto/resto_suite_service.h"
#include "rh/paie_service.h"
#include "rh/rh_service.h"
#include "stocks/stocks_service.h"
#include "tresorerie/coffre_operations.h"
#include "tresorerie/compte_operations.h"
#include "tresorerie/depenses_service.h"
#include "tresorerie/paiements_service.h"

#include <QDateTime>
#include <QString>

#include <functional>

class AppDatabase;
class SessionController;

// The domain services of the signed-in company, built together over its
// database and gone together when the session's services stop. A new
// subsystem's service is one member here and one line where they are built;
// its pages reach it through their subsystem's lookup over servicesDe.
struct ServicesSociete
{
    ServicesSociete(AppDatabase &db, const QString &appareilUuid, const std::function<QDateTime()> &horloge,
                    const std::function<QString()> &nouvelUuid, RapportsService::FabriqueApi apiConnectee);

    GestionService gestion;
    DocumentsService documents;
    PromotionsService promotions;
    FideliteService fidelite;
    ReferentielsService referentiels;
    ParametresService parametres;
    CaisseService caisse;
    // Dish and menu compositions.
    PlatsService plats;
    // The dining room, over the till just above.
    RestoService resto;
    // Bookings and cancellation reasons.
    RestoSuiteService restoSuite;
    StocksService stocks;
    BiensService biens;
    ProjetsService projets;
    CoffreOperations coffres;
    CompteOperations comptes;
    RhService rh;
    ComptaService compta;
    FneService fne;
    // Receivable and debt payments, expenses.
    PaiementsService paiements;
    DepensesService depenses;
    PaieService paie;
    // The orders customers placed with the server.
    CommandesClients commandesClients;
    // The reports: the server first, this device or the stored copy offline.
    RapportsService rapports;
};

// The open company's services; they exist whenever a company is open, the
// only time a domain page is shown, so their absence is a programming error.
ServicesSociete &servicesDe(const SessionController &session);
