/*
 * Tests splitting a sale's total over the payments entered. Entries are checked in turn: non-cash
 * ones are booked against what remains, while cash is added up and booked last, with the excess
 * given back as change. The first problem stops the split, and the result keeps what was booked
 * before it. Most tests compare whole results from tables of cases, and the printers at the top
 * make a mismatch readable.
 */
#include "tests/support/impression.h"
#include "domain/paiement.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads have
// to stay outside the unnamed namespace below.
void PrintTo(ProblemePaiement probleme, std::ostream *flux)
{
    *flux << nomProbleme(probleme).toStdString();
}

void PrintTo(const PaiementImpute &paiement, std::ostream *flux)
{
    *flux << paiement.moyenCode.toStdString() << ' ' << paiement.montantMineur;
    // The quotes keep an empty reference visibly different from a missing one, which prints
    // nothing.
    if (paiement.reference)
        *flux << " ref \"" << paiement.reference->toStdString() << '"';
}

void PrintTo(const ResultatPaiement &resultat, std::ostream *flux)
{
    *flux << "imputes [";
    for (const PaiementImpute &paiement : resultat.imputes) {
        PrintTo(paiement, flux);
        *flux << "; ";
    }
    *flux << "], monnaie " << resultat.monnaieRendueMineur << ", reste " << resultat.resteMineur << ", ";
    PrintTo(resultat.probleme, flux);
}

namespace {

constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

const QString especes = QStringLiteral("especes");
const QString carte = QStringLiteral("carte");
const QString mobile = QStringLiteral("mobile");
const QString credit = QStringLiteral("credit");
// A means the company has but has switched off.
const QString cheque = QStringLiteral("cheque");

// The switched-off means is left out of this set, so the split sees it just like a means the
// company never had.
const QSet<QString> actifs{especes, carte, mobile, credit};

// Builds an entry as typed at the till; impute below has the same shape but builds an expected
// booking.
PaiementSaisi saisi(const QString &code, qint64 montant, std::optional<QString> reference = std::nullopt)
{
    return {code, montant, std::move(reference)};
}

PaiementImpute impute(const QString &code, qint64 montant, std::optional<QString> reference = std::nullopt)
{
    return {code, montant, std::move(reference)};
}

// The expected result lists the bookings, then the change, the amount still due and the problem.
struct Cas
{
    const char *nom;
    bool avecClient;
    std::vector<PaiementSaisi> paiements;
    qint64 totalMineur;
    ResultatPaiement attendu;
};

void verifier(const Cas &c)
{
    SCOPED_TRACE(c.nom);
    // Comparing the whole result means a wrong change or remainder fails the case even when the
    // bookings are right.
    EXPECT_EQ(repartirPaiement(c.avecClient, actifs, c.paiements, c.totalMineur), c.attendu);
}

} // namespace

TEST(RepartirPaiement, lesEspecesSontImputeesApresLesAutresMoyensEtRendentLExcedent)
{
    using enum ProblemePaiement;
    // With 10000 in cash typed before 4000 by card, the card is booked first and leaves 6000; cash
    // covers that and 4000 goes back. Several cash entries merge into one booking that carries the
    // first reference present: 2000 + 9000 against 10000 gives 1000 in change. When nothing is
    // left for cash to cover, no cash booking appears and the whole sum is returned.
    const Cas cas[] = {
        {"espèces au-delà du total", false, {saisi(especes, 15000)}, 10000, {{impute(especes, 10000)}, 5000, 0, aucun}},
        {"espèces saisies avant la carte, imputées après elle", false, {saisi(especes, 10000), saisi(carte, 4000)},
            10000, {{impute(carte, 4000), impute(especes, 6000)}, 4000, 0, aucun}},
        {"espèces insuffisantes", false, {saisi(especes, 3000)}, 10000,
            {{impute(especes, 3000)}, 0, 7000, resteAPayer}},
        {"deux saisies d'espèces en une imputation, la référence de la seconde", false,
            {saisi(especes, 2000), saisi(especes, 9000, QStringLiteral("R"))}, 10000,
            {{impute(especes, 10000, QStringLiteral("R"))}, 1000, 0, aucun}},
        {"la première référence d'espèces l'emporte", false,
            {saisi(especes, 2000, QStringLiteral("R1")), saisi(especes, 9000, QStringLiteral("R2"))}, 10000,
            {{impute(especes, 10000, QStringLiteral("R1"))}, 1000, 0, aucun}},
        {"total nul payé en espèces : tout est rendu", false, {saisi(especes, 1000)}, 0, {{}, 1000, 0, aucun}},
        {"aucune saisie, total nul", false, {}, 0, {{}, 0, 0, aucun}},
        {"aucune saisie, total dû", false, {}, 500, {{}, 0, 500, resteAPayer}},
        {"crédit avec client, imputé comme la carte", true, {saisi(credit, 10000)}, 10000,
            {{impute(credit, 10000)}, 0, 0, aucun}},
        {"hors espèces dans l'ordre de saisie, leurs références gardées, espèces à la fin", true,
            {saisi(mobile, 1000, QStringLiteral("TX9")), saisi(especes, 5000), saisi(credit, 2000),
                saisi(carte, 3000, QStringLiteral("C7"))},
            10000,
            {{impute(mobile, 1000, QStringLiteral("TX9")), impute(credit, 2000),
                 impute(carte, 3000, QStringLiteral("C7")), impute(especes, 4000)},
                1000, 0, aucun}},
        {"hors espèces égal au reste", false, {saisi(carte, 6000), saisi(mobile, 4000)}, 10000,
            {{impute(carte, 6000), impute(mobile, 4000)}, 0, 0, aucun}},
        {"les espèces sont bornées par le reste après les autres moyens", false,
            {saisi(especes, 500), saisi(carte, 10000)}, 10000, {{impute(carte, 10000)}, 500, 0, aucun}},
    };
    for (const Cas &c : cas)
        verifier(c);
}

TEST(RepartirPaiement, unProblemeArreteLaRepartitionEnGardantCeQuiEstImputeAvant)
{
    using enum ProblemePaiement;
    // The amount still due is the total minus what was booked before the problem. With 6000 by
    // card booked, 4000 remains, so 5000 by mobile is refused whole, not trimmed to fit. A refused
    // non-cash entry therefore never appears among the bookings.
    const Cas cas[] = {
        {"carte au-delà du total", false, {saisi(carte, 12000)}, 10000, {{}, 0, 10000, nonEspecesDepasse}},
        {"le second moyen dépasse le reste", false, {saisi(carte, 6000), saisi(mobile, 5000)}, 10000,
            {{impute(carte, 6000)}, 0, 4000, nonEspecesDepasse}},
        {"crédit sans client", false, {saisi(credit, 10000)}, 10000, {{}, 0, 10000, creditSansClient}},
        {"moyen désactivé, même à zéro", false, {saisi(cheque, 0)}, 10000, {{}, 0, 10000, moyenInconnu}},
        {"moyen que la société n'a pas", false, {saisi(QStringLiteral("bitcoin"), 5000)}, 10000,
            {{}, 0, 10000, moyenInconnu}},
        {"montant nul d'un moyen actif", false, {saisi(carte, 0)}, 10000, {{}, 0, 10000, montantInvalide}},
        {"montant négatif", false, {saisi(especes, -1)}, 10000, {{}, 0, 10000, montantInvalide}},
        // Cash is booked only once every entry passed, so a later problem
        // leaves it out and gives no change.
        {"espèces avant un problème : ni imputées ni rendues", false,
            {saisi(especes, 15000), saisi(carte, 1000), saisi(mobile, 0)}, 10000,
            {{impute(carte, 1000)}, 0, 9000, montantInvalide}},
        {"le premier problème l'emporte sur les suivants", false,
            {saisi(carte, 2000), saisi(credit, 1000), saisi(cheque, 0)}, 10000,
            {{impute(carte, 2000)}, 0, 8000, creditSansClient}},
    };
    for (const Cas &c : cas)
        verifier(c);
}

TEST(RepartirPaiement, lesRefusDUneSaisieSontTestesDansLOrdreMoyenMontantCreditReste)
{
    // Each entry breaks several rules at once: the first check in the order
    // decides which refusal code the sale gets.
    struct CasOrdre
    {
        const char *nom;
        bool avecClient;
        PaiementSaisi paiement;
        const char *code;
    };
    // The total is 10000 for every row, so 20000 is always too much for a non-cash means. A
    // switched-off means with amount 0 breaks two rules and reports the means. An amount still due
    // is reported only when each entry has passed: 4000 by card is valid by itself but leaves
    // 6000.
    const CasOrdre cas[] = {
        {"moyen inconnu avant montant invalide", false, saisi(cheque, 0), "moyenInconnu"},
        {"moyen inconnu avant dépassement", false, saisi(cheque, 20000), "moyenInconnu"},
        {"montant invalide avant crédit sans client", false, saisi(credit, 0), "montantInvalide"},
        {"montant invalide pour des espèces", false, saisi(especes, 0), "montantInvalide"},
        {"crédit sans client avant dépassement", false, saisi(credit, 20000), "creditSansClient"},
        {"crédit avec client qui dépasse", true, saisi(credit, 20000), "nonEspecesDepasse"},
        {"les espèces ne dépassent jamais", false, saisi(especes, 20000), "aucun"},
        {"saisie valide mais insuffisante", false, saisi(carte, 4000), "resteAPayer"},
    };
    for (const CasOrdre &c : cas) {
        SCOPED_TRACE(c.nom);
        // Comparing names instead of enum values makes a failure show the refusal code itself.
        EXPECT_EQ(nomProbleme(repartirPaiement(c.avecClient, actifs, {c.paiement}, 10000).probleme),
            QString::fromUtf8(c.code));
    }
}

TEST(RepartirPaiement, chaqueProblemeSeNommeCommeSonMembre)
{
    using enum ProblemePaiement;
    // The names are spelled out by hand, so renaming a member without its text, or the reverse,
    // shows up here. A new member needs its own row to be covered.
    const std::pair<ProblemePaiement, const char *> noms[] = {
        {aucun, "aucun"},
        {moyenInconnu, "moyenInconnu"},
        {montantInvalide, "montantInvalide"},
        {creditSansClient, "creditSansClient"},
        {nonEspecesDepasse, "nonEspecesDepasse"},
        {resteAPayer, "resteAPayer"},
    };
    for (const auto &[probleme, nom] : noms)
        EXPECT_EQ(nomProbleme(probleme), QString::fromUtf8(nom));
}

TEST(RepartirPaiement, desMontantsQuUnInt64NeTientPasSontRefusesSansDeborder)
{
    using enum ProblemePaiement;
    // Signed overflow is undefined in C++, so the limit has to be tested before adding, not on the
    // sum. Reaching int64 max exactly is still allowed: int64 max - 1 plus 1 pays that total in
    // full. One unit more is refused as an invalid amount, and the 1000 already booked by card
    // stays, leaving 9000 due.
    const Cas cas[] = {
        {"espèces d'int64 max en une saisie", false, {saisi(especes, int64Max)}, 10000,
            {{impute(especes, 10000)}, int64Max - 10000, 0, aucun}},
        {"espèces dont la somme atteint int64 max", false, {saisi(especes, int64Max - 1), saisi(especes, 1)}, int64Max,
            {{impute(especes, int64Max)}, 0, 0, aucun}},
        // Wrapped, the sum would be int64 min and read as nothing paid.
        {"espèces dont la somme dépasse int64 max d'une unité", false,
            {saisi(carte, 1000), saisi(especes, int64Max), saisi(especes, 1)}, 10000,
            {{impute(carte, 1000)}, 0, 9000, montantInvalide}},
        {"deux saisies d'espèces énormes", false, {saisi(especes, int64Max), saisi(especes, int64Max)}, 10000,
            {{}, 0, 10000, montantInvalide}},
        {"carte d'int64 max pour un total d'int64 max", false, {saisi(carte, int64Max)}, int64Max,
            {{impute(carte, int64Max)}, 0, 0, aucun}},
        // The change would be the cash plus the whole total, past int64.
        {"rendu d'espèces sur un total très négatif", false, {saisi(especes, 1000)}, int64Min,
            {{}, 0, int64Min, montantInvalide}},
    };
    for (const Cas &c : cas)
        verifier(c);
}
