/*
 * Run with the child's argument, the program hands its whole life to the startup measurement;
 * otherwise it runs the benchmarks and prints a Markdown table of the results. The table's numbers
 * come from two places: the reporter's seconds per iteration, and the map of figures that
 * benchmarks note themselves. Both reach the formatting helpers as optional seconds, so a
 * benchmark that did not run shows as a dash in its cell instead of stopping the table. The table
 * therefore has to be printed after the runs, which is why it is passed as a callback.
 */
#include "bench/rapporteur_ratios.h"
#include "bench/taille_demarrage.h"
#include "bench/taille_mesures.h"
#include "bench/taille_societe.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Figure = std::optional<double>;

// Looks up with find because operator[] would insert a zero for an unknown name, and the table
// would then show 0 where nothing was measured.
Figure figure(const std::string &nom)
{
    const auto trouvee = figuresMesurees().find(nom);
    return trouvee == figuresMesurees().end() ? std::nullopt : Figure(trouvee->second);
}

// Takes seconds. Below 10 ms a second decimal is kept: 0.00456 gives "4.56 ms", while 0.0123 gives
// "12.3 ms".
std::string ms(Figure secondes)
{
    if (!secondes)
        return "—";
    char texte[32];
    std::snprintf(texte, sizeof texte, *secondes < 0.01 ? "%.2f ms" : "%.1f ms", *secondes * 1000);
    return texte;
}

// A zero or negative divisor gives the dash too, so no infinity reaches the table. With 0.03 over
// 0.02 the result is "1.50×".
std::string rapport(Figure haut, Figure bas)
{
    if (!haut || !bas || *bas <= 0)
        return "—";
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.2f×", *haut / *bas);
    return texte;
}

// The dearest keystroke of a search as "riz parf" is typed.
Figure pireFrappe(const RapporteurRatios &r, const std::string &banc)
{
    Figure pire;
    // "riz parf" has eight characters, and the series are numbered 1 to 8 after the slash. A
    // number without a result is skipped, and the answer stays empty only when none has one.
    for (int n = 1; n <= 8; ++n) {
        const auto secondes = r.secondesParIteration(banc + "/" + std::to_string(n));
        if (secondes && (!pire || *secondes > *pire))
            pire = secondes;
    }
    return pire;
}

void ligne(const std::string &chemin, const std::string &vide, const std::string &grande, const std::string &ratio,
           const char *objectif)
{
    std::printf("| %s | %s | %s | %s | %s |\n", chemin.c_str(), vide.c_str(), grande.c_str(), ratio.c_str(), objectif);
}

// The duration alone decides between text and dash: a peak or block that was not noted prints as
// 0. The block is held in seconds, hence the factor of 1000.
std::string demarrage(const std::string &societe)
{
    const auto secondes = figure("demarrage/" + societe);
    if (!secondes)
        return "—";
    char texte[96];
    std::snprintf(texte, sizeof texte, "%.2f s (médiane de 7), pic %.0f Mo, bloc le plus long %.0f ms", *secondes,
                  figure("demarrage/" + societe + "/pic_mo").value_or(0),
                  figure("demarrage/" + societe + "/bloc").value_or(0) * 1000);
    return texte;
}

// The table of the paths: each on the empty company and the large one, the
// ratio its goal is stated in, and the goal.
void imprimerTableau(const RapporteurRatios &r)
{
    const SocieteTaille &grande = SocieteTaille::grande();
    // The temporary from toUtf8 lives until the end of this statement, so its pointer stays valid
    // for the whole printf.
    std::printf("société : %lld produits, %lld ventes (%s)\n\n", qlonglong(grande.produits()),
                qlonglong(grande.ventes()), grande.chemin().toUtf8().constData());
    ligne("chemin", "vide", "grande", "rapport", "objectif");
    ligne("---", "---", "---", "---", "---");
    {
        const auto vide = figure("demarrage/vide");
        const auto pleine = figure("demarrage/grande");
        // Keeps the dash unless both companies have a startup time. The peak is compared as a
        // difference in megabytes, because its goal is an allowance over the empty company and not
        // a ratio.
        char ecart[48] = "—";
        if (vide && pleine)
            std::snprintf(ecart, sizeof ecart, "%s, pic +%.0f Mo", rapport(pleine, vide).c_str(),
                          figure("demarrage/grande/pic_mo").value_or(0) - figure("demarrage/vide/pic_mo").value_or(0));
        ligne("démarrage jusqu'à l'accueil utilisable", demarrage("vide"), demarrage("grande"), ecart,
              "≤ 1,2× le vide, pic ≤ vide + 50 Mo, aucun bloc de plus d'une image");
    }
    // The ratio here sets the large company against the hand-written queries on that same company,
    // not against the empty one.
    ligne("chiffres de l'accueil (brut : agrégats à la main)", ms(r.secondesParIteration("chiffres/vide")),
          ms(r.secondesParIteration("chiffres/grande")) + " (brut " + ms(r.secondesParIteration("chiffresBruts/grande"))
              + ")",
          rapport(r.secondesParIteration("chiffres/grande"), r.secondesParIteration("chiffresBruts/grande"))
              + " du brut",
          "agrégats indexés, ≤ 50 ms");
    ligne("liste des produits : requête et lignes après un changement",
          ms(r.secondesParIteration("listeApresChangement/vide")),
          ms(r.secondesParIteration("listeApresChangement/grande")),
          rapport(r.secondesParIteration("listeApresChangement/grande"),
                  r.secondesParIteration("listeApresChangement/vide")),
          "< 16 ms après un changement");
    ligne("liste des produits « riz parf », la frappe la plus chère jusqu'à la première ligne affichée",
          ms(pireFrappe(r, "listeFrappe/vide")), ms(pireFrappe(r, "listeFrappe/grande")),
          rapport(pireFrappe(r, "listeFrappe/grande"), pireFrappe(r, "listeFrappe/vide")), "< 50 ms une frappe");
    ligne("recherche de caisse « riz parf », la frappe la plus chère", ms(pireFrappe(r, "rechercheCaisse/vide")),
          ms(pireFrappe(r, "rechercheCaisse/grande")),
          rapport(pireFrappe(r, "rechercheCaisse/grande"), pireFrappe(r, "rechercheCaisse/vide")),
          "< 16 ms une frappe");
    ligne("une page tirée de 500 changements", ms(r.secondesParIteration("pagePull/vide")),
          ms(r.secondesParIteration("pagePull/grande")),
          rapport(r.secondesParIteration("pagePull/grande"), r.secondesParIteration("pagePull/vide")),
          "≤ 1,2× la base vide");
    // Both terms of the ratio come from the large company: its first sale over a following one, as
    // the goal is worded.
    ligne("première vente du jour (suivante entre parenthèses)",
          ms(r.secondesParIteration("vente/premiere_vide")) + " (" + ms(r.secondesParIteration("vente/suivante_vide"))
              + ")",
          ms(r.secondesParIteration("vente/premiere_grande")) + " ("
              + ms(r.secondesParIteration("vente/suivante_grande")) + ")",
          rapport(r.secondesParIteration("vente/premiere_grande"), r.secondesParIteration("vente/suivante_grande"))
              + " d'une suivante",
          "≤ 2× une vente suivante");
    ligne("panierCalcule, 30 lignes, 50 000 produits, 2 000 règles, 500 promotions (brut entre parenthèses)", "—",
          ms(r.secondesParIteration("panier")) + " (" + ms(r.secondesParIteration("panierBrut")) + ")",
          rapport(r.secondesParIteration("panier"), r.secondesParIteration("panierBrut")) + " du brut",
          "< 16 ms, ≤ 2× les requêtes brutes");
    // The two middle columns do not hold the two companies here: they hold the first ten pages and
    // the last ten, and the ratio is last over first.
    ligne("premier chargement de 100 000 changements : dix premières pages / dix dernières",
          ms(figure("premier_chargement/premieres")), ms(figure("premier_chargement/dernieres")),
          rapport(figure("premier_chargement/dernieres"), figure("premier_chargement/premieres")),
          "dernières pages ≤ 2× les premières");
}

} // namespace

// Started with the child's argument, the program is the application
// starting on a company; otherwise it runs the benchmarks asked and prints
// the table after them.
int main(int argc, char **argv)
{
    // Tested before the platform default and the QApplication below, so the child's code receives
    // the untouched arguments and no application object exists yet. The argc test protects the
    // read of argv[1].
    if (argc > 1 && std::strcmp(argv[1], argumentEnfantDemarrage) == 0)
        return demarrageEnfant(argc, argv);
    // Qt reads this variable when the application object is built, so it must be set before that.
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return lancerBancs(argc, argv, &imprimerTableau);
}
