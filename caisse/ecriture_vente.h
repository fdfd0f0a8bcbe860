#pragma once

#include "data/app_database.h"
#include "domain/paiement.h"
#include "caisse/vente_preparee.h"

#include <optional>
#include <vector>

class CaisseException;
class CompteurTickets;
class ContexteCaisse;
class Monnaie;
class StockCaisse;

// The one step that writes a prepared sale, whatever its kind: in one
// transaction it computes the sale, splits the payments over it, writes the
// sale with its receipt number, lines, stock outflows, payments and
// reductions, closes what the sale closes, and queues "vente.creer".
class EcritureVente
{
public:
    EcritureVente(ContexteCaisse &contexte, CompteurTickets &compteur, StockCaisse &stock);

    // A refusal for the payments carries the problem's name as its code; a
    // reference already stored for the same means is refused as
    // "reference_deja_utilisee".
    // deviseEncaisseeCode: the currency the amounts were typed in, when the
    // cashier chose one.
    VenteLocale ecrire(const VentePreparee &preparee, const std::vector<PaiementSaisi> &paiements,
                       const std::optional<QString> &deviseEncaisseeCode);

    // Cash and credit carry no transaction reference.
    static bool porteReference(const QString &moyenCode);

private:
    void _exigerReferencesNeuves(const std::vector<PaiementSaisi> &paiements);
    // The payments' refusal, its message in the base currency.
    static CaisseException _refusPaiement(const ResultatPaiement &resultat, const Monnaie &monnaie);

    ContexteCaisse &_contexte;
    AppDatabase &_db;
    CompteurTickets &_compteur;
    StockCaisse &_stock;
};
