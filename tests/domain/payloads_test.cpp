/*
 * Pins the exact JSON text sent for sales and for opening or closing a session. Small builders
 * give a base sale, lines and payments with known minor amounts; a test changes a few fields, runs
 * them through the payload function and compares dump() with a literal, so key order, number
 * format and left-out keys all count. The session tests share one table of currencies, amounts and
 * moments, whose expected JSON fragments are spliced into both texts.
 */
#include "domain/monnaie.h"
#include "domain/payloads.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// Taken by value and then moved: a caller passing a named variable hands over a copy and can go on
// using its own fields.
VenteLocale vente(VenteLocale::Champs champs)
{
    return VenteLocale(std::move(champs));
}

VenteLocale::Champs venteDeBase()
{
    // The amounts agree with each other: 104624 before tax plus 18832 of tax makes 123456. The
    // optional fields start empty and the discount at 0, so a test must set whatever it wants to
    // see in the payload.
    return {.uuid = QStringLiteral("v-1"),
            .numero = QStringLiteral("BQ1-7F3A-260315-0001"),
            .sessionUuid = QStringLiteral("s-1"),
            .magasinCode = QStringLiteral("BQ1"),
            .deviseCode = QStringLiteral("EUR"),
            .deviseEncaisseeCode = QStringLiteral("EUR"),
            .tauxDevise = 1.0,
            .clientUuid = std::nullopt,
            .contexteUuid = std::nullopt,
            .vendeurNom = QStringLiteral("Awa"),
            .totalMineur = 123456,
            .montantHtMineur = 104624,
            .montantTvaMineur = 18832,
            .monnaieRendueMineur = 0,
            .remiseMineur = 0,
            .statut = QStringLiteral("valide"),
            .motifAnnulation = std::nullopt,
            // 10:30:05.123 at UTC+1
            .venduLe = QDateTime(QDate(2026, 3, 15), QTime(10, 30, 5, 123), QTimeZone(3600)),
            .opUuid = QStringLiteral("op-1")};
}

VenteLigneLocale ligne(const char *uuid, qint64 prix, bool offerte, std::optional<QString> promotion)
{
    // The total fits a price of 1000: 1.5 units make 1500, less the discount of 50, gives 1450. It
    // stays 1450 when a test passes a price of 0, so the expected texts also show that the payload
    // carries the stored total and does not work it out again.
    return VenteLigneLocale({.uuid = QString::fromUtf8(uuid),
                             .venteUuid = QStringLiteral("v-1"),
                             .produitUuid = QStringLiteral("p-1"),
                             .libelle = QStringLiteral("Riz parfume"),
                             .quantiteMilli = 1500,
                             .prixUnitaireMineur = prix,
                             .remiseMineur = 50,
                             .tvaBp = 1800,
                             .totalMineur = 1450,
                             .offerte = offerte,
                             .promotionUuid = std::move(promotion)});
}

VentePaiementLocal paiement(const char *moyen, qint64 montant, std::optional<QString> reference)
{
    // The identifier comes from the payment method, so two payments of one sale need different
    // methods to stay distinct.
    return VentePaiementLocal(
        {.uuid = QStringLiteral("pa-") + QString::fromUtf8(moyen), .venteUuid = QStringLiteral("v-1"),
         .moyenCode = QString::fromUtf8(moyen), .montantMineur = montant, .reference = std::move(reference)});
}

// Defined ahead of casSessions, which copies it: objects at namespace scope in one source file are
// initialised in the order of their definitions.
const Monnaie euro(QStringLiteral("€"), 2, QStringLiteral("EUR"));

TEST(PayloadVente, uneVenteComplete)
{
    auto champs = venteDeBase();
    champs.clientUuid = QStringLiteral("c-1");
    champs.contexteUuid = QStringLiteral("ctx-1");
    champs.remiseMineur = 250;
    champs.monnaieRendueMineur = 44;
    // Differs from the sale's own currency, EUR, so that devise_code and devise_encaissement
    // cannot be swapped unnoticed.
    champs.deviseEncaisseeCode = QStringLiteral("USD");
    champs.tauxDevise = 600.5;
    const auto payload = payloadVente(
        {ligne("l-1", 1000, false, std::nullopt), ligne("l-2", 0, true, QStringLiteral("promo-1"))}, euro,
        {paiement("carte", 100000, QStringLiteral("REF-9")), paiement("especes", 23456, std::nullopt)},
        {VenteReductionLocale({.uuid = QStringLiteral("r-1"), .venteUuid = QStringLiteral("v-1"),
                               .promotionUuid = QStringLiteral("promo-2"), .montantMineur = 1500})},
        vente(champs));
    // Amounts are divided by 100, thousandths of quantity by 1000 and basis points by 100: 1500
    // gives 1.5 and 1800 gives 18.0. The sale time loses its hour of offset, 10:30 becoming 09:30.
    // The keys offerte and promotion_uuid appear on the free line alone, and the cash payment,
    // having no reference, has no such key.
    EXPECT_EQ(payload.dump(),
              R"({"uuid":"v-1","numero":"BQ1-7F3A-260315-0001","magasin_code":"BQ1",)"
              R"("vendue_le":"2026-03-15T09:30:05.123Z","devise_code":"EUR","taux_devise":600.5,)"
              R"("devise_encaissement":"USD","client_uuid":"c-1","contexte_uuid":"ctx-1","session_uuid":"s-1",)"
              R"("montant_ht":1046.24,"montant_tva":188.32,"total_ttc":1234.56,"monnaie_rendue":0.44,"remise":2.5,)"
              R"("lignes":[{"uuid":"l-1","produit_uuid":"p-1","quantite":1.5,"prix_unitaire":10.0,"remise":0.5,)"
              R"("tva_taux":18.0,"total":14.5},)"
              R"({"uuid":"l-2","produit_uuid":"p-1","quantite":1.5,"prix_unitaire":0.0,"remise":0.5,)"
              R"("tva_taux":18.0,"total":14.5,"offerte":true,"promotion_uuid":"promo-1"}],)"
              R"("reductions":[{"uuid":"r-1","promotion_uuid":"promo-2","montant":15.0}],)"
              R"("paiements":[{"uuid":"pa-carte","moyen_code":"carte","montant":1000.0,"reference":"REF-9"},)"
              R"({"uuid":"pa-especes","moyen_code":"especes","montant":234.56}]})");
}

TEST(PayloadVente, uneVenteDirecteSansRienDOptionnel)
{
    auto champs = venteDeBase();
    // This value stands for a sale without a session: the payload turns it into a null
    // session_uuid and adds type_caisse, instead of sending the word as an identifier.
    champs.sessionUuid = QStringLiteral("direct");
    champs.deviseEncaisseeCode = std::nullopt;
    champs.venduLe = QDateTime(QDate(2026, 3, 15), QTime(0, 0, 0), QTimeZone::utc());
    const auto payload = payloadVente({ligne("l-1", 1000, false, std::nullopt)},
                                      Monnaie(QStringLiteral("FCFA"), 0, QStringLiteral("XOF")),
                                      {paiement("especes", 123456, std::nullopt)}, {}, vente(champs));
    // Missing here are devise_encaissement, client_uuid, contexte_uuid, reductions and a remise of
    // 0, whereas monnaie_rendue is written even at 0. The currency passed in sets the scale, so
    // 123456 stays 123456.0, while devise_code still comes from the sale and reads EUR.
    EXPECT_EQ(payload.dump(),
              R"({"uuid":"v-1","numero":"BQ1-7F3A-260315-0001","magasin_code":"BQ1",)"
              R"("vendue_le":"2026-03-15T00:00:00.000Z","devise_code":"EUR","taux_devise":1.0,)"
              R"("session_uuid":null,"type_caisse":"directe",)"
              R"("montant_ht":104624.0,"montant_tva":18832.0,"total_ttc":123456.0,"monnaie_rendue":0.0,)"
              R"("lignes":[{"uuid":"l-1","produit_uuid":"p-1","quantite":1.5,"prix_unitaire":1000.0,"remise":50.0,)"
              R"("tva_taux":18.0,"total":1450.0}],)"
              R"("paiements":[{"uuid":"pa-especes","moyen_code":"especes","montant":123456.0}]})");
}

// Must also come before casSessions, for the same reason as euro.
const Monnaie franc(QStringLiteral("FCFA"), 0, QStringLiteral("XOF"));

// The moments carry various offsets, so that conversion to UTC can change the day or even the
// year: 00:15:30 on 1 January at UTC+1 is 23:15:30 on 31 December.
struct CasSession
{
    const char *nom;
    Monnaie monnaie;
    qint64 montant;
    QDateTime moment;
    // Spliced without quotes, as a JSON number; the moment gets its quotes from the text around
    // it.
    const char *montantJson;
    const char *momentJson;
};

// Amounts in the currency's units; times in UTC, milliseconds always written.
const std::vector<CasSession> casSessions = {
    {"franc, zero", franc, 0, QDateTime(QDate(2026, 3, 15), QTime(8, 0, 0), QTimeZone::utc()), "0.0",
     "2026-03-15T08:00:00.000Z"},
    {"franc", franc, 25000, QDateTime(QDate(2026, 3, 15), QTime(8, 0, 0, 5), QTimeZone(3600)), "25000.0",
     "2026-03-15T07:00:00.005Z"},
    {"euro, zero", euro, 0, QDateTime(QDate(2026, 3, 15), QTime(23, 30, 0, 999), QTimeZone(-7200)), "0.0",
     "2026-03-16T01:30:00.999Z"},
    {"euro, centimes", euro, 123456, QDateTime(QDate(2026, 1, 1), QTime(0, 15, 30, 120), QTimeZone(3600)), "1234.56",
     "2025-12-31T23:15:30.120Z"},
    {"euro, un centime", euro, 1, QDateTime(QDate(2026, 3, 15), QTime(12, 0, 0), QTimeZone::utc()), "0.01",
     "2026-03-15T12:00:00.000Z"},
};

TEST(PayloadSession, ouvrirDitLeFondEnUnitesEtLHeureEnUtc)
{
    for (const CasSession &c : casSessions) {
        SCOPED_TRACE(c.nom);
        const SessionCaisseLocale session({.uuid = QStringLiteral("s-1"),
                                           .magasinCode = QStringLiteral("BQ1"),
                                           .deviseCode = c.monnaie.code(),
                                           .fondInitialMineur = c.montant,
                                           .statut = QStringLiteral("ouverte"),
                                           .ouverteLe = c.moment});
        // The code comes from the case's currency, the same object that gives the scale, so one
        // text serves both francs and euros.
        EXPECT_EQ(payloadSessionOuvrir(session, c.monnaie).dump(),
                  std::string(R"({"uuid":"s-1","magasin_code":"BQ1","devise_code":")") + c.monnaie.code().toStdString()
                      + R"(","fond_initial":)" + c.montantJson + R"(,"ouverte_le":")" + c.momentJson + R"("})");
    }
}

TEST(PayloadSession, fermerNEnvoieQueLeMontantCompteEtLHeure)
{
    for (const CasSession &c : casSessions) {
        SCOPED_TRACE(c.nom);
        // Only the identifier, the time and the counted amount go out; the currency serves to
        // scale the amount and is not named in the payload.
        EXPECT_EQ(payloadSessionFermer(c.montant, c.moment, c.monnaie, QStringLiteral("s-1")).dump(),
                  std::string(R"({"uuid":"s-1","fermee_le":")") + c.momentJson + R"(","montant_declare":)"
                      + c.montantJson + "}");
    }
}

} // namespace
