/*
 * Compares the JSON built by payloadRegularisationDemander with literal texts. Because dump() is
 * compared rather than single values, the order of the keys is pinned too. A table varies the
 * currency and the amount, and a second test covers a reason holding accents and quotes.
 */
#include "domain/monnaie.h"
#include "domain/payloads.h"

#include <gtest/gtest.h>

namespace {

TEST(PayloadRegularisationDemander, lesCleesDansLeurOrdreEtLeMontantEnUnites)
{
    struct Cas
    {
        const char *nom;
        Monnaie monnaie;
        qint64 montantMineur;
        const char *attendu;
    };
    const Monnaie euro(QStringLiteral("€"), 2, QStringLiteral("EUR"));
    const Monnaie franc(QStringLiteral("FCFA"), 0, QStringLiteral("XOF"));
    // The minor amount is divided by ten to the power of the decimals: 10300099 with 2 gives
    // 103000.99. With 0 decimals 250 stays 250 but is written 250.0, as the value is a
    // floating-point number even when whole.
    const Cas cas[] = {
        {"2 décimales : 250 centimes", euro, 250,
         R"({"uuid":"r-1","session_uuid":"s-1","montant_corrige":2.5,"motif":"Billet oublie"})"},
        {"2 décimales : des centimes non ronds", euro, 10300099,
         R"({"uuid":"r-1","session_uuid":"s-1","montant_corrige":103000.99,"motif":"Billet oublie"})"},
        {"0 décimale : 250 unités", franc, 250,
         R"({"uuid":"r-1","session_uuid":"s-1","montant_corrige":250.0,"motif":"Billet oublie"})"},
        {"un montant corrigé de 0", franc, 0,
         R"({"uuid":"r-1","session_uuid":"s-1","montant_corrige":0.0,"motif":"Billet oublie"})"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(payloadRegularisationDemander(c.monnaie, c.montantMineur, QStringLiteral("Billet oublie"),
                                                QStringLiteral("s-1"), QStringLiteral("r-1"))
                      .dump(),
                  c.attendu);
    }
}

TEST(PayloadRegularisationDemander, leMotifEstEcritTelQuelEnUtf8)
{
    // In the raw string below the backslashes are the JSON escapes of the quotes; the accented
    // letter stays plain UTF-8.
    const auto payload = payloadRegularisationDemander(Monnaie::parDefaut(), 1, QStringLiteral("Écart \"réel\""),
                                                       QStringLiteral("s-1"), QStringLiteral("r-1"));
    EXPECT_EQ(payload.dump(),
              R"({"uuid":"r-1","session_uuid":"s-1","montant_corrige":1.0,"motif":"Écart \"réel\""})");
}

} // namespace
