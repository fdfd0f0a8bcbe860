/*
 * Gathers what customers still owe from four sources: invoices, credit sales, rents and sales of
 * property. impayes loads the customers and the properties once into lookup tables, then each
 * helper reads its own table, drops what has no rest to pay and appends to one shared list. The
 * items all have the same form, with a label, a rest in minor units and a delay in days, so they
 * can be sorted together and turned into reminders by texteRappel.
 */
#include "commerciaux/documents_service.h"

#include "data/documents/documents_commerciaux.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "domain/calcul_monnaie.h"

#include <QHash>

#include <algorithm>

namespace {

const QString resteAPayer = QStringLiteral("le reste à payer");

// Whole days from the date the text begins with to today; 0 without a date.
qint64 joursDepuis(const QString &texte, const QDate &aujourdhui)
{
    // A day still to come gives a negative count: an invoice due in three days gets -3.
    const auto jour = lireJour(texte);
    return jour ? jour->daysTo(aujourdhui) : 0;
}

QString dateCourte(const QString &texte)
{
    // A text without a readable date is given back unchanged, so the label still shows something.
    const auto jour = lireJour(texte);
    return jour ? jour->toString(QStringLiteral("dd/MM/yyyy")) : texte;
}

// Saves a query per item when customers, properties and leases are looked up. If two rows had the
// same uuid, the later one would replace the earlier.
template <class Ligne>
QHash<QString, Ligne> parUuid(const std::vector<Ligne> &lignes)
{
    QHash<QString, Ligne> index;
    for (const Ligne &ligne : lignes)
        index.insert(ligne.uuid(), ligne);
    return index;
}

using Clients = QHash<QString, ClientLocal>;

// An item with what it takes from the customer's record: the name, "Client"
// when unknown, and the phone.
Impaye pourClient(const Clients &clients, const std::optional<QString> &clientUuid)
{
    Impaye item{.clientUuid = clientUuid, .client = QStringLiteral("Client")};
    // A missing uuid and a uuid without a record both end at constEnd, so either one leaves the
    // default name and no phone.
    const auto client = clientUuid ? clients.constFind(*clientUuid) : clients.constEnd();
    if (client != clients.constEnd()) {
        item.client = client->nom();
        item.telephone = client->telephone();
    }
    return item;
}

void factures(AppDatabase &db, const Clients &clients, const QDate &aujourdhui, std::vector<Impaye> &items)
{
    const auto &table = db.documentsLocaux();
    for (const DocumentLocal &facture : db.selectionner(table, DocumentsCommerciaux::facturesAPayer(table))) {
        // A total of 10000 with 7500 paid leaves 2500; a rest of 0 or below is not an item.
        const qint64 reste =
            CalculMonnaie::difference(facture.montantTtcMineur(), facture.montantPayeMineur(), resteAPayer);
        if (reste < 1)
            continue;
        Impaye item = pourClient(clients, facture.clientUuid());
        // The name and phone written on the invoice win over those of the customer's record, which
        // serve when the invoice has none.
        if (facture.clientNom())
            item.client = *facture.clientNom();
        if (facture.clientTelephone())
            item.telephone = facture.clientTelephone();
        item.libelle = facture.numero().value_or(QStringLiteral("Facture"));
        item.resteMineur = reste;
        item.echeance = facture.dateEcheance();
        item.documentUuid = facture.uuid();
        // The delay runs from the due date, or from the invoice's own date when it has none. An
        // invoice not yet due is listed too, with a negative delay.
        item.joursRetard = joursDepuis(facture.dateEcheance().value_or(facture.dateDocument()), aujourdhui);
        items.push_back(std::move(item));
    }
}

void ventesACredit(AppDatabase &db, const Clients &clients, const QDate &aujourdhui, std::vector<Impaye> &items)
{
    const auto &table = db.creancesClientsLocales();
    // Selects every status but paye, so partly settled debts are included; the rest computed below
    // then decides.
    for (const CreanceClientLocale &creance :
         db.selectionner(table, {.condition = table.statut().different(texteDe(CreanceClientLocaleStatut::paye))})) {
        const qint64 reste =
            CalculMonnaie::difference(creance.montantMineur(), creance.montantRegleMineur(), resteAPayer);
        if (reste < 1)
            continue;
        Impaye item = pourClient(clients, creance.clientUuid());
        item.libelle = QStringLiteral("Vente ") + creance.numeroVente();
        item.resteMineur = reste;
        // A credit sale gets no due date here, so its delay counts from the day of the sale.
        item.joursRetard = joursDepuis(creance.dateVente(), aujourdhui);
        items.push_back(std::move(item));
    }
}

// An instalment of a lease ended early, with nothing paid on it, is not owed
// when it falls after the lease's end.
bool apresResiliation(const LocationBienLocale &location, const EcheanceLoyerLocale &echeance)
{
    // All the conditions must hold. For a lease ended on the 15th, an untouched instalment due on
    // the 20th is dropped, while one due on the 15th, or one partly paid, is still owed.
    return location.statut() != texteDe(LocationBienLocaleStatut::en_cours) && echeance.montantPayeMineur() == 0
           && location.dateResiliation() && echeance.dateEcheance() > *location.dateResiliation();
}

void loyers(AppDatabase &db, const Clients &clients, const QHash<QString, BienLocal> &biens, const QDate &aujourdhui,
            std::vector<Impaye> &items)
{
    const auto locations = parUuid(db.selectionner(db.locationsBiensLocales()));
    const QString jour = texteJour(aujourdhui);
    const auto &table = db.echeancesLoyerLocales();
    for (const EcheanceLoyerLocale &echeance :
         db.selectionner(table, {.condition = table.statut().different(texteDe(EcheanceLoyerLocaleStatut::paye))})) {
        // Dates are compared as texts, which needs both in a form that sorts by date. An
        // instalment due today is kept, with a delay of 0; later ones are not owed yet.
        if (echeance.dateEcheance() > jour)
            continue;
        const qint64 reste =
            CalculMonnaie::difference(echeance.montantMineur(), echeance.montantPayeMineur(), resteAPayer);
        const auto location = locations.constFind(echeance.locationUuid());
        // The missing lease must be tested before apresResiliation, which reads through the
        // iterator. An instalment whose lease is not found is skipped.
        if (reste < 1 || location == locations.constEnd() || apresResiliation(*location, echeance))
            continue;
        const auto bien = biens.constFind(location->bienUuid());
        Impaye item = pourClient(clients, location->clientUuid());
        // The label starts with a lowercase article because texteRappel places it in the middle of
        // a sentence.
        item.libelle = QStringLiteral("le loyer de ")
                       + (bien == biens.constEnd() ? QStringLiteral("votre location") : bien->nom())
                       + QStringLiteral(" du ") + dateCourte(echeance.dateEcheance());
        item.resteMineur = reste;
        item.echeance = echeance.dateEcheance();
        item.joursRetard = joursDepuis(echeance.dateEcheance(), aujourdhui);
        items.push_back(std::move(item));
    }
}

void ventesDeBiens(AppDatabase &db, const Clients &clients, const QHash<QString, BienLocal> &biens,
                   const QDate &aujourdhui, std::vector<Impaye> &items)
{
    const auto &table = db.ventesBiensLocales();
    // Only sales still en_cours are read, so a sale with any other status is left out even if its
    // price is not fully paid.
    for (const VenteBienLocale &vente :
         db.selectionner(table, {.condition = table.statut().egal(texteDe(VenteBienLocaleStatut::en_cours))})) {
        const qint64 reste =
            CalculMonnaie::difference(vente.prixVenteMineur(), vente.montantPayeMineur(), resteAPayer);
        if (reste < 1)
            continue;
        const auto bien = biens.constFind(vente.bienUuid());
        Impaye item = pourClient(clients, vente.clientUuid());
        item.libelle = QStringLiteral("le solde de votre achat : ")
                       + (bien == biens.constEnd() ? QStringLiteral("bien") : bien->nom());
        item.resteMineur = reste;
        // The delay counts from the day of the sale, and no due date is set on the item.
        item.joursRetard = joursDepuis(vente.dateVente(), aujourdhui);
        items.push_back(std::move(item));
    }
}

} // namespace

std::vector<Impaye> DocumentsService::impayes()
{
    // Read once, so that the delays of all four sources are measured from the same day even if
    // midnight passes during the call.
    const QDate aujourdhui = _aujourdhui();
    const Clients clients = parUuid(_db.selectionner(_db.clientsLocaux()));
    const auto biens = parUuid(_db.selectionner(_db.biensLocaux()));
    std::vector<Impaye> items;
    factures(_db, clients, aujourdhui, items);
    ventesACredit(_db, clients, aujourdhui, items);
    loyers(_db, clients, biens, aujourdhui, items);
    ventesDeBiens(_db, clients, biens, aujourdhui, items);
    // The longest delay comes first. The sort is stable, so items with equal delays keep the order
    // of the calls above: invoices, credit sales, rents, then property sales.
    std::stable_sort(items.begin(), items.end(),
                     [](const Impaye &a, const Impaye &b) { return a.joursRetard > b.joursRetard; });
    return items;
}
