/*
 * Applies payroll operations one after another and checks that the undo data stored with each
 * queued operation puts the rows back. The fixture seeds one payslip with three lines, one
 * bracket, one contribution and one adjustment, and etat() turns them into text. The test compares
 * that text before the operation, after it and after the restore, on one database throughout.
 */
#include "tests/rh/banc_paie.h"

#include "data/restauration_annulation.h"

namespace {

class AnnulationPaie : public BancPaie
{
protected:
    AnnulationPaie()
    {
        employe(QStringLiteral("e-1"), QStringLiteral("Koné"));
        bulletin("b-1", "brouillon", {.netMineur = 90000});
        ligne("l-z", "b-1", "its", "ITS", 900, "retenue");
        ligne("l-y", "b-1", "prime", "Prime", 5000);
        ligne("l-x", "b-1", "salaire", "Salaire de base", 100000);
        base.inserer(base.baremesItsLocaux(),
                     BaremesItsLocauxCompanion::insert("t-1", 0, 5000, {.libelle = QStringLiteral("Tranche 1")}));
        base.inserer(base.cotisationsLocales(), CotisationsLocalesCompanion::insert("c-1", "CNPS", "Retraite"));
        base.inserer(base.ajustementsPaieLocaux(),
                     AjustementsPaieLocauxCompanion::insert("a-1", "e-1", "2025-03", "prime", "Prime", 100));
    }

    // Every payroll row, lines in their stored order.
    std::string etat()
    {
        // Comparing text covers each field that toJson writes, and also the order of the rows: the
        // payslip lines come through paie.lignes, so a restore that changed the order it returns
        // would fail.
        Json tout = Json::array();
        for (const auto &l : base.selectionner(base.bulletinsLocaux()))
            tout.push_back(l.toJson());
        for (const auto &l : paie.lignes("b-1"))
            tout.push_back(l.toJson());
        for (const auto &l : base.selectionner(base.baremesItsLocaux()))
            tout.push_back(l.toJson());
        for (const auto &l : base.selectionner(base.cotisationsLocales()))
            tout.push_back(l.toJson());
        for (const auto &l : base.selectionner(base.ajustementsPaieLocaux()))
            tout.push_back(l.toJson());
        return tout.dump();
    }
};

} // namespace

TEST_F(AnnulationPaie, uneOperationRefuseeParLeServeurRemetLesLignesCommeAvant)
{
    struct Cas
    {
        const char *nom;
        std::function<void(PaieService &)> operation;
    };
    const Cas cas[] = {
        {"suppression d'un brouillon et de ses lignes", [](PaieService &p) { p.supprimerBulletin("b-1"); }},
        {"validation", [](PaieService &p) { p.validerBulletin("b-1"); }},
        {"tranche modifiee", [](PaieService &p) { p.enregistrerTranche(100, 900, 7.5, 10, 3, QStringLiteral("t-1")); }},
        {"tranche ajoutee", [](PaieService &p) { p.enregistrerTranche(100, std::nullopt, 7.5, 0, 100, std::nullopt); }},
        {"tranche supprimee", [](PaieService &p) { p.supprimerTranche("t-1"); }},
        {"cotisation modifiee",
         [](PaieService &p) { p.enregistrerCotisation({.code = "CMU", .libelle = "Maladie"}, QStringLiteral("c-1")); }},
        {"cotisation supprimee", [](PaieService &p) { p.supprimerCotisation("c-1"); }},
        {"ajustement ajoute", [](PaieService &p) { p.ajouterAjustement("e-1", "retenue", "Casse", 5, "2025-04", true, true); }},
        {"ajustement supprime", [](PaieService &p) { p.supprimerAjustement("a-1"); }},
    };
    // Nothing is reset between rounds: each case starts from what the previous undo left.
    // Validation, for instance, needs b-1 to be a draft again after the deletion case.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string avant = etat();
        c.operation(paie);
        // Without this check an operation that changed nothing would pass the final comparison for
        // free.
        ASSERT_NE(etat(), avant);
        // The queue is not emptied between cases, so only its last entry belongs to this one.
        const OutboxOp op = operations().back();
        base.transaction([&] { EXPECT_EQ(RestaurationAnnulation(base).restaurer(*op.annulation()), 0); });
        EXPECT_EQ(etat(), avant);
    }
}
