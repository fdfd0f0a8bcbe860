#include "bench/rapporteur_ratios.h"
#include "bench/taille_demarrage.h"
#include "bench/taille_rangees.h"
#include "bench/taille_societe.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// The table of the rows the measures declared, after their runs.
void imprimerTableau(const RapporteurRatios &r)
{
    const SocieteTaille &grande = SocieteTaille::grande();
    std::printf("société : %lld produits, %lld ventes (%s)\n\n", qlonglong(grande.produits()),
                qlonglong(grande.ventes()), grande.chemin().toUtf8().constData());
    imprimerLignes(r);
}

} // namespace

// Started with the child's argument, the program is the application
// starting on a company; otherwise it runs the benchmarks asked and prints
// the table after them.
int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], argumentEnfantDemarrage) == 0)
        return demarrageEnfant(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return lancerBancs(argc, argv, &imprimerTableau);
}
