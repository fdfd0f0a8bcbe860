/*
 * Checks the history of till corrections received from the server: conversion, storage and two
 * readings. Entries pass through depuisServeur and are then inserted or updated by uuid, so a
 * second reception replaces the first. The tests read the stored rows back, list the history of
 * one session, and work out the approved amount for each session.
 */
#include "tests/support/base_temporaire.h"
#include "data/caisse/caisse_regularisations.h"
#include "tests/support/matchers.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

const QDateTime maintenant = QDateTime::fromSecsSinceEpoch(1767225600);

class TablesRegularisations : public testing::Test
{
protected:
    TablesRegularisations() { TablesVentes::creer(essai.base()); }

    // The conversion runs before the write, so a refused entry throws without touching the table.
    void recevoir(const QString &uuid, const Json &donnees)
    {
        essai.base().insererOuMettreAJour(t.regularisations,
                                          RegularisationsHistorique::depuisServeur(uuid, EnregistrementEssai(donnees, conversions)));
    }
    std::vector<RegularisationHistoLocale> tout() { return essai.base().selectionner(t.regularisations); }

    BaseTemporaire essai;
    TablesVentes t{essai.base()};
    // Two decimals: an amount of 95 is stored as 9500.
    ConversionsServeur conversions = conversionsEssai(2, maintenant);
};

// Builds an entry with just the fields that the ordering and approval queries need. The amount is
// a Json rather than a number so that a caller can pass nullptr and get a JSON null.
Json entree(const char *session, const char *action, const char *creeLe, Json montantApres = 95)
{
    return {{"session_uuid", session}, {"regularisation_uuid", "r1"}, {"action", action},
            {"montant_apres", std::move(montantApres)}, {"created_at", creeLe}};
}

} // namespace

TEST_F(TablesRegularisations, uneEntreeRecueDeuxFoisGardeLaSecondeEtSesTextesTelsQuels)
{
    // The gap of -2.005 checks the rounding of halves: it is -200.5 hundredths and must give -201.
    // Multiplying the double by 100 lands just short of the half and would round to -200. The date
    // keeps its microseconds and its offset because it is stored as text, not as an instant.
    const Json complete = {{"session_uuid", "s1"},
                           {"regularisation_uuid", "r1"},
                           {"action", "demande"},
                           {"montant_avant", "100.50"},
                           {"montant_apres", 95},
                           {"ecart_avant", -2.005},
                           {"ecart_apres", nullptr},
                           {"motif", "Billet compté deux fois"},
                           {"auteur", "Awa"},
                           {"origine", "poste"},
                           {"appareil", "Caisse 2"},
                           {"created_at", "2026-03-29T10:15:30.123456+02:00"}};
    const auto valeurs = RegularisationsHistorique::depuisServeur("h1", EnregistrementEssai(complete, conversions));
    // The uuid and the twelve keys make thirteen columns. The null ecart_apres counts as present:
    // it must be written as NULL, not skipped, or an update would leave the old value in place.
    EXPECT_EQ(presentes(valeurs), 13u);
    recevoir("h1", complete);
    EXPECT_EQ(tout(), std::vector{RegularisationHistoLocale({.uuid = "h1",
                                                              .sessionUuid = "s1",
                                                              .regularisationUuid = "r1",
                                                              .action = "demande",
                                                              .montantAvantMineur = 10050,
                                                              .montantApresMineur = 9500,
                                                              .ecartAvantMineur = -201,
                                                              .motif = "Billet compté deux fois",
                                                              .auteur = "Awa",
                                                              .origine = "poste",
                                                              .appareil = "Caisse 2",
                                                              .creeLe = "2026-03-29T10:15:30.123456+02:00"})});

    // Received again without its amounts, reason or date: those become null.
    recevoir("h1", Json{{"session_uuid", "s1"}, {"regularisation_uuid", "r1"}, {"action", "approbation"}});
    EXPECT_EQ(tout(), std::vector{RegularisationHistoLocale(
                          {.uuid = "h1", .sessionUuid = "s1", .regularisationUuid = "r1", .action = "approbation"})});
    // Reads the column itself, to tell a stored NULL from an empty text.
    EXPECT_TRUE(estNul(valeurStockee(essai.base(), t.regularisations, "cree_le", "h1")));

    struct Refus
    {
        const char *nom;
        Json donnees;
    };
    // Session, request and action are required and must be text. The reason may be missing, but an
    // object in its place is still refused.
    const Refus refus[] = {
        {"sans session", Json{{"regularisation_uuid", "r1"}, {"action", "demande"}}},
        {"une action nombre", Json{{"session_uuid", "s1"}, {"regularisation_uuid", "r1"}, {"action", 3}}},
        {"une demande nulle", Json{{"session_uuid", "s1"}, {"regularisation_uuid", nullptr}, {"action", "demande"}}},
        {"un motif objet", Json{{"session_uuid", "s1"}, {"regularisation_uuid", "r1"}, {"action", "demande"},
                                {"motif", Json::object()}}},
        {"des données qui ne sont pas un objet", Json::array()},
    };
    for (const auto &r : refus) {
        SCOPED_TRACE(r.nom);
        EXPECT_THAT([&] { recevoir("h2", r.donnees); }, LeveCode("valeur_serveur_invalide"));
    }
    // Only h1 remains, so none of the refused entries created h2.
    EXPECT_EQ(tout().size(), 1u);
}

TEST_F(TablesRegularisations, lHistoriqueSeLitParDateTexteEtLaDerniereApprobationParSessionCompte)
{
    // The entries arrive out of date order, and their uuids do not follow the dates either, so
    // neither can pass for the sort by date.
    recevoir("h3", entree("s1", "approbation", "2026-03-29T11:00:00Z", 80));
    recevoir("h1", entree("s1", "demande", "2026-03-29T09:00:00Z"));
    recevoir("h2", entree("s1", "approbation", "2026-03-29T10:00:00Z", 90));
    // The latest approval of s1 has no amount. It belongs in the history but is passed over for
    // the approved amount, which comes from h3: 80, so 8000.
    recevoir("h0", entree("s1", "approbation", "2026-03-29T12:00:00Z", nullptr));
    recevoir("h5", entree("s2", "approbation", "2026-03-29T08:00:00Z", 70));
    // Same time as h5 but received after it, so its 60 wins over 70. Its uuid sorts before h5, so
    // picking the greatest uuid would give 7000.
    recevoir("h4", entree("s2", "approbation", "2026-03-29T08:00:00Z", 60));
    // A refusal is not an approval: s3 has an amount but no entry in the result.
    recevoir("h6", entree("s3", "refus", "2026-03-29T08:00:00Z", 50));

    std::vector<QString> ordre;
    for (const auto &e : essai.base().selectionner(t.regularisations,
                                                  RegularisationsHistorique::historiqueDeSession(t.regularisations, "s1")))
        ordre.push_back(e.uuid());
    EXPECT_EQ(ordre, (std::vector<QString>{"h1", "h2", "h3", "h0"}));

    // s1: the latest approval with an amount; s2: two at the same time, the one received last.
    const QHash<QString, qint64> attendus{{"s1", 8000}, {"s2", 6000}};
    EXPECT_EQ(RegularisationsHistorique::montantsApprouves(essai.base(), t.regularisations), attendus);
}
