#include "caisse/caisse_service.h"
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/jeu_produits.h"
#include "bench/rapporteur_ratios.h"
#include "bench/textes_bruts.h"

#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QDateTime moment(QDate(2026, 3, 29), QTime(10, 30), Qt::UTC);

// The till of a company of the product set's size (ORVANTIS_BANC_PRODUITS),
// of which about 85 % active and 90 % with a barcode.
struct Catalogue
{
    Catalogue()
        : base(fichier.ouvrirSociete([] { return moment; }))
        , service(*base, CaisseService::codeAppareil(QStringLiteral("banc")), [] { return moment; },
                  [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); })
    {
        semerProduits(*base);
        const auto produits = produitsSociete();
        for (auto p = produits.begin() + std::ptrdiff_t(produits.size() / 2); p != produits.end(); ++p) {
            if (p->codebarre && p->statut == QLatin1String("actif")) {
                codeBarres = *p->codebarre;
                break;
            }
        }
    }

    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
    CaisseService service;
    // An active product's, from the middle of the catalogue.
    QString codeBarres;
};

Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}

// One keystroke of the till's search: the whole query with its rows read.
// "cafe" matches nothing (the labels say "Café"), so the whole catalogue is
// searched; the shorter texts stop at the 50th match.
void rechercher(benchmark::State &state, const char *texte)
{
    Catalogue &c = catalogue();
    const QString cherche = QString::fromUtf8(texte);
    std::size_t trouves = 0;
    for (auto _ : state) {
        const auto produits = c.service.rechercher(cherche);
        trouves = produits.size();
        benchmark::DoNotOptimize(produits.data());
    }
    state.counters["trouves"] = double(trouves);
}
BENCHMARK_CAPTURE(rechercher, vide, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, c, "c")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, ca, "ca")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, caf, "caf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, cafe, "cafe")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, cafe_moulu, "cafe moulu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, code_6130, "6130")->Unit(benchmark::kMillisecond);
// The keystrokes of two words, and the same words the other way round.
BENCHMARK_CAPTURE(rechercher, r, "r")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, riz, "riz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, riz_p, "riz p")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, riz_parf, "riz parf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercher, parf_riz, "parf riz")->Unit(benchmark::kMillisecond);

// The scanner's lookup: one barcode that an active product carries, and one
// that none does.
void parCodeBarres(benchmark::State &state, bool connu)
{
    Catalogue &c = catalogue();
    const QString code = connu ? c.codeBarres : QStringLiteral("0000000000000");
    for (auto _ : state)
        benchmark::DoNotOptimize(c.service.parCodeBarres(code));
}
BENCHMARK_CAPTURE(parCodeBarres, connu, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parCodeBarres, inconnu, false)->Unit(benchmark::kMillisecond);

// The former search by hand on a raw connection to the same file, the text
// as one LIKE pattern over the whole catalogue: the query stepped and every
// column of its rows read, nothing built.
void rechercheBrute(benchmark::State &state, const char *texte)
{
    Catalogue &c = catalogue();
    ConnexionBrute connexion(c.fichier.chemin(), FichierBanc::cle);
    auto *instruction = connexion.preparer(
        R"(SELECT * FROM "produits_locaux" WHERE "statut" = 'ac' AND ("libelle" LIKE ?1 OR "codebarre" LIKE ?1))"
        R"( ORDER BY "libelle" LIMIT 50)");
    const QString motif = QLatin1Char('%') + QString::fromUtf8(texte) + QLatin1Char('%');
    for (auto _ : state) {
        TextesBruts textes(Encodage::utf8);
        textes.lier(instruction, 1, motif);
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(instruction)) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(instruction); ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(instruction, i));
        }
        connexion.verifier(code, SQLITE_DONE);
        sqlite3_reset(instruction);
    }
}
BENCHMARK_CAPTURE(rechercheBrute, caf, "caf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercheBrute, cafe, "cafe")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rechercheBrute, riz_parf, "riz parf")->Unit(benchmark::kMillisecond);

void afficherFrappe(const RapporteurRatios &rapporteur, const char *nom)
{
    if (const auto secondes = rapporteur.secondesParIteration(nom))
        std::printf("%-28s %7.2f ms (objectif < 16 ms)\n", nom, *secondes * 1000);
}

} // namespace

// Prints, after the runs, each keystroke and scan against its target, and the
// search against the same query by hand.
int main(int argc, char **argv)
{
    return lancerBancs(argc, argv, [](const RapporteurRatios &rapporteur) {
        for (const char *nom : {"rechercher/vide", "rechercher/c", "rechercher/ca", "rechercher/caf", "rechercher/cafe",
                                "rechercher/cafe_moulu", "rechercher/code_6130", "rechercher/r", "rechercher/riz",
                                "rechercher/riz_p", "rechercher/riz_parf", "rechercher/parf_riz", "parCodeBarres/connu",
                                "parCodeBarres/inconnu"})
            afficherFrappe(rapporteur, nom);
        rapporteur.afficherRatioTemps("recherche sans résultat", "sans objectif, brut : la même requête à la main",
                                      "rechercher/cafe", {"rechercheBrute/cafe"});
        rapporteur.afficherRatioTemps("recherche de deux mots", "sans objectif, brut : l'ancienne requête LIKE à la main",
                                      "rechercher/riz_parf", {"rechercheBrute/riz_parf"});
        rapporteur.afficherRatioTemps("recherche de 50 produits", "sans objectif, brut : la même requête à la main",
                                      "rechercher/caf", {"rechercheBrute/caf"});
    });
}
