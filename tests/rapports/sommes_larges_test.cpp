/*
 * Adds up amounts whose total passes the 64-bit integer range and checks that the reports still
 * return it. Each case inserts its rows through a function, computes one report over March 2026
 * and reads totals at given places in the Json. A separate test compares debits and credits that
 * differ by one unit at that size, where doubles cannot tell them apart.
 */
#include "tests/rapports/banc_rapports.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each half of a total fits 64 bits; the total itself does not (SQLite's SUM
// fails past 9.2e18).
constexpr qint64 moitie = 6'000'000'000'000'000'000;

// Declared early because Cas refers to it while its own base class is a template over Cas.
class SommesLarges;

struct Cas
{
    // Also the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *nom;
    int decimales;
    const char *cle;
    std::function<void(SommesLarges &)> remplir;
    // JSON pointers; the figure at each one must equal attendu.
    std::vector<const char *> membres;
    double attendu;
};

// GoogleTest finds this by its argument type; without it a failing case would be printed as raw
// bytes.
void PrintTo(const Cas &c, std::ostream *os)
{
    *os << c.nom;
}

// The using declaration makes sql public, since the functions held by Cas are not members.
class SommesLarges : public BancRapports, public testing::WithParamInterface<Cas>
{
public:
    using BancRapports::sql;
};

// Two rows, "a" and "b", of the half amount.
std::function<void(SommesLarges &)> deux(const char *insertion)
{
    // Captures the pointer, not the text, so insertion must be a string literal or live as long.
    // The statement takes the uuid first, then the amount.
    return [insertion](SommesLarges &banc) {
        for (const char *uuid : {"a", "b"})
            banc.sql(QString::fromUtf8(insertion), {QString::fromUtf8(uuid), moitie});
    };
}

const char *const depense = "INSERT INTO depenses_locales (uuid, type_depense_uuid, montant_mineur, date_depense) "
                            "VALUES (?, 't', ?, '2026-03-02')";
const char *const debit = "INSERT INTO ecritures_comptables_locales (uuid, journal, numero_piece, date_ecriture, "
                          "libelle, compte, sens, montant_mineur) VALUES (?, 'OD', '1', '2026-03-02', 'L', '512000', "
                          "'debit', ?)";

// Twice 6 × 10^18 is 1.2 × 10^19, against a 64-bit maximum near 9.22 × 10^18; with two decimals it
// reads 1.2 × 10^17. The balance case has debits alone, so its "solde" equals its debit.
const std::vector<Cas> cas = {
    {"depensesParJour", 0, "depenses-periode", deux(depense), {"/total", "/jours/0/total"}, 1.2e19},
    {"depensesEnCentimes", 2, "depenses-periode", deux(depense), {"/total"}, 1.2e17},
    {"achatsDUnFournisseur", 0, "achats-fournisseurs",
     [](SommesLarges &banc) {
         banc.sql(QStringLiteral("INSERT INTO fournisseurs_locaux (uuid, nom) VALUES ('f', 'Sodeci')"));
         deux("INSERT INTO bons_livraison_locaux (uuid, numbl, fournisseur_uuid, date_bl, statut, date_validation, "
              "montant_ttc_mineur) VALUES (?, 'BL', 'f', '2026-03-02', 'valide', '2026-03-02', ?)")(banc);
     },
     {"/total_ttc", "/fournisseurs/0/montant_ttc"}, 1.2e19},
    {"creances", 0, "tresorerie",
     deux("INSERT INTO creances_clients_locales (uuid, client_uuid, numero_vente, date_vente, montant_mineur) "
          "VALUES (?, 'c', 'V', '2026-03-02', ?)"),
     {"/creances_total"}, 1.2e19},
    {"chiffreDAffaires", 0, "compte-exploitation",
     deux("INSERT INTO ventes_societe_locales (uuid, numero, total_mineur, vendu_le) VALUES (?, 'V', ?, 1772708400)"),
     {"/global/chiffre_affaires"}, 1.2e19},
    {"journal", 0, "compta-journal", deux(debit), {"/total_debit"}, 1.2e19},
    {"balance", 0, "compta-balance", deux(debit), {"/total_debit", "/comptes/0/debit", "/comptes/0/solde"}, 1.2e19},
};

TEST_P(SommesLarges, leTotalDepasseSoixanteQuatreBits)
{
    const Cas &c = GetParam();
    monnaie(c.decimales);
    c.remplir(*this);
    const auto carte = calculer(QString::fromUtf8(c.cle), {{"du", "2026-03-01"}, {"au", "2026-03-31"}});
    for (const char *membre : c.membres) {
        SCOPED_TRACE(membre);
        // at() throws on a missing place, so a renamed key cannot pass unnoticed. The comparison
        // leaves room for the last bits a double may lose at this size.
        EXPECT_DOUBLE_EQ(carte.at(Json::json_pointer(membre)).get<double>(), c.attendu);
    }
}

INSTANTIATE_TEST_SUITE_P(Rapports, SommesLarges, testing::ValuesIn(cas),
                         [](const testing::TestParamInfo<Cas> &info) { return std::string(info.param.nom); });

class EquilibreLarge : public BancRapports
{
};

TEST_F(EquilibreLarge, seJugeSurLesTotauxEntiers)
{
    monnaie(0);
    const auto ecrire = [this](const char *uuid, const char *compte, const char *sens, qint64 montant) {
        sql(QStringLiteral("INSERT INTO ecritures_comptables_locales (uuid, journal, numero_piece, date_ecriture, "
                           "libelle, compte, sens, montant_mineur) VALUES (?, 'OD', '1', '2026-03-02', 'L', ?, ?, ?)"),
            {QString::fromUtf8(uuid), QString::fromUtf8(compte), QString::fromUtf8(sens), montant});
    };
    ecrire("d1", "512000", "debit", moitie);
    ecrire("d2", "512000", "debit", moitie);
    ecrire("c1", "101000", "credit", moitie);
    ecrire("c2", "101000", "credit", moitie);
    // One franc more: the reals of both totals are alike, the books are not.
    ecrire("c3", "101000", "credit", 1);
    // Doubles near 1.2 × 10^19 are 2048 apart, so a difference of 1 vanishes on conversion: the
    // two sides have to be compared as exact totals.
    EXPECT_FALSE(calculer(QStringLiteral("compta-balance"), {{"du", "2026-03-01"}, {"au", "2026-03-31"}})
                     .at("equilibre")
                     .get<bool>());
    EXPECT_FALSE(calculer(QStringLiteral("compta-bilan"), {{"au", "2026-03-31"}}).at("equilibre").get<bool>());
}

} // namespace
