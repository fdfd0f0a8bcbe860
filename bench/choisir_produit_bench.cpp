#include "bench/fichier_banc.h"

#include "data/app_database.h"
#include "ui/listes/delegue_ligne.h"
#include "ui/listes/produits_a_choisir.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

constexpr int nombreProduits = 50'000;

// The chooser's list as its page builds it: the active products of a company
// in label order, less the caller's, under a search field whose every change
// filters them; the window is shown, so that a keystroke also lays out and
// paints the rows it leaves on screen.
struct Choix
{
    Choix()
        : base(fichier.ouvrirSociete())
        , modele(QSet<QString>{QStringLiteral("p-000010"), QStringLiteral("p-000020")})
    {
        static const QStringList articles = {
            QStringLiteral("Café moulu"),    QStringLiteral("Thé vert"),      QStringLiteral("Crème fraîche"),
            QStringLiteral("Riz parfumé"),   QStringLiteral("Huile d'arachide"), QStringLiteral("Attiéké frais"),
            QStringLiteral("Farine de blé"), QStringLiteral("Chocolat noir"),
        };
        const auto &produits = base->produitsLocaux();
        base->transaction([&] {
            for (int i = 0; i < nombreProduits; ++i)
                base->inserer(produits, ProduitsLocauxCompanion::insert(
                                            QStringLiteral("p-%1").arg(i, 6, 10, QLatin1Char('0')),
                                            QStringLiteral("%1 %2").arg(articles[i % articles.size()]).arg(i % 997),
                                            {.codebarre = QStringLiteral("613%1").arg(qint64(i) * 7919, 10, 10, QLatin1Char('0')),
                                             .stockMilli = (i * 13) % 90'000}));
        });
        modele.definirProduits(base->selectionner(
            produits, {.condition = produits.statut().egal(texteDe(ProduitLocalStatut::ac)),
                       .ordre = {produits.libelle().croissant()}}));
        auto *disposition = new QVBoxLayout(&fenetre);
        disposition->addWidget(&recherche);
        disposition->addWidget(&vue, 1);
        DelegueLigne::equiper(&vue, &modele);
        QObject::connect(&recherche, &QLineEdit::textChanged, [this](const QString &texte) { modele.filtrer(texte); });
        fenetre.resize(480, 800);
        fenetre.show();
        QApplication::processEvents();
    }

    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
    ProduitsAChoisir modele;
    QWidget fenetre;
    QLineEdit recherche{&fenetre};
    QListView vue{&fenetre};
};

// One keystroke: the field's text changes, the list filters all the
// products and the rows on screen are painted again.
void frappeChoix(benchmark::State &state, QStringList frappes)
{
    static Choix choix;
    int n = 0;
    qint64 lignes = 0;
    for (auto _ : state) {
        choix.recherche.setText(frappes[n++ % frappes.size()]);
        choix.vue.viewport()->repaint();
        lignes += choix.modele.rowCount();
    }
    state.counters["lignes_par_frappe"] = double(lignes) / double(state.iterations());
}

} // namespace

// Typing "riz p" letter by letter, then clearing it; a code that no product
// carries; a barcode's digits.
BENCHMARK_CAPTURE(frappeChoix, libelle, QStringList{"r", "ri", "riz", "riz ", "riz p", ""})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frappeChoix, sansResultat, QStringList{"zzq", "zzw"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frappeChoix, codeBarre, QStringList{"613", "6130"})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
