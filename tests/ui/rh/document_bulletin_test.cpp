/*
 * Checks how a stored payslip becomes a printable document. Rows go into the local tables,
 * documentBulletin reads them back through the database, and the tests look at the resulting
 * fields, at the plain text form and at the words placed on the PDF page. The text and PDF tests
 * share one seeded payslip, while the first test builds a bare screen for each employee case.
 */
#include "tests/ui/rh/ecran_paie.h"

#include "data/app_database.h"
#include "tests/support/outils_pdf.h"
#include "ui/rh/document_bulletin.h"

#include <gtest/gtest.h>

namespace {

// U+202F, the narrow space that groups digits. The tests swap it for a plain space so that
// expected amounts can be typed as "200 000".
const QString espace = QString(QChar(0x202F));

// A March payslip of Awa Koné, its lines stored out of their display order.
struct Bulletin : EcranPaie
{
    Bulletin()
    {
        // The name comes back at the foot of the text form, as "Édité par : Moussa Diallo".
        db().ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Moussa Diallo"));
        employe("e-1", "Koné",
                {.matricule = QStringLiteral("EMP-007"), .prenom = QStringLiteral("Awa"), .fonction = QStringLiteral("Caissière")});
        // No period is given, so bulletin() stores 2025-03, which the document shows as "mars
        // 2025".
        bulletin("b-1", "e-1", "paye",
                 {.brutMineur = 215000, .baseImposableMineur = 200000, .itsMineur = 12000, .netMineur = 190550,
                  .datePaiement = QStringLiteral("2025-04-02")});
        // Stored as tax, contribution, bonus, salary, note; expected as salary, bonus, tax,
        // contribution, note. The amounts agree with the header: 200000 + 15000 = 215000 gross,
        // and 215000 - 12000 - 12450 = 190550 net.
        ligne("l-1", "b-1", "its", "ITS", 12000, "retenue");
        ligne("l-2", "b-1", "cotisation", "CNPS retraite", 12450, "retenue");
        ligne("l-3", "b-1", "prime", "Prime de rendement", 15000, "gain");
        ligne("l-4", "b-1", "salaire", "Salaire de base", 200000, "gain");
        ligne("l-5", "b-1", "note", "Mention", 0, "info");
    }

    // The lookup is dereferenced unchecked, so uuid must name a payslip already inserted.
    DocumentSimple document(const char *uuid = "b-1") { return documentBulletin(db(), *db().bulletinsLocaux().trouver(uuid)); }
};

} // namespace

TEST(DocumentBulletin, LesLignesDInformationNeViennentQueDeCeQueLEmployeALaisseConnaitre)
{
    struct Cas
    {
        const char *nom;
        std::optional<EmployesLocauxCompanion> employe;
        PairesTexte infos;
    };
    const Cas cas[] = {
        {"complet", EmployesLocauxCompanion{.matricule = QStringLiteral("EMP-1"), .prenom = QStringLiteral("Awa"),
                                            .fonction = QStringLiteral("Comptable")},
         {{"Employé", "Awa Koné"}, {"Matricule", "EMP-1"}, {"Fonction", "Comptable"}}},
        {"sans matricule ni fonction", EmployesLocauxCompanion{}, {{"Employé", "Koné"}}},
        {"employe absent", std::nullopt, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen per case lets each one reuse the ids e-1 and b-1 without meeting the rows
        // of the case before.
        EcranPaie ecran;
        // Without this insert the payslip points to an employee that has no row; the document must
        // still be built, with no information lines.
        if (c.employe)
            ecran.employe("e-1", "Koné", *c.employe);
        ecran.bulletin("b-1", "e-1", "valide");
        const DocumentSimple document = documentBulletin(ecran.db(), *ecran.db().bulletinsLocaux().trouver("b-1"));
        EXPECT_EQ(document.infos, c.infos);
        // Not paid yet: no subtitle.
        EXPECT_EQ(document.sousTitre, std::nullopt);
        EXPECT_EQ(document.numero, QStringLiteral("mars 2025"));
    }
}

TEST(DocumentBulletin, SaFormeTexteEstCelleAttendue)
{
    Bulletin ecran;
    const DocumentSimple document = ecran.document();
    EXPECT_EQ(document.nomFichier(), QStringLiteral("bulletin-de-paie-mars-2025.pdf"));
    // Columns 1 and 2 hold gains and deductions; column 0, the label, is not in the set.
    EXPECT_EQ(document.colonnesDroite, (std::set<int>{1, 2}));
    // Each table line joins three cells with two spaces. A gain therefore ends in two spaces
    // (empty deduction cell), a deduction has four spaces before its amount (empty gain cell), and
    // the "info" line shows no amount at all, only four trailing spaces. Trimming those spaces in
    // an editor would break the comparison.
    const QString attendu = QStringLiteral(
        "Boutique Awa\n"
        "\n"
        "Bulletin de paie mars 2025 - Payé le 2025-04-02\n"
        "Employé : Awa Koné\n"
        "Matricule : EMP-007\n"
        "Fonction : Caissière\n"
        "--------------------------\n"
        "Salaire de base  200 000  \n"
        "Prime de rendement  15 000  \n"
        "ITS    12 000\n"
        "CNPS retraite    12 450\n"
        "Mention    \n"
        "--------------------------\n"
        "Salaire brut : 215 000 F CFA\n"
        "Base imposable : 200 000 F CFA\n"
        "NET À PAYER : 190 550 F CFA\n"
        "Édité par : Moussa Diallo\n");
    EXPECT_EQ(document.enTexte().replace(espace, QStringLiteral(" ")).toStdString(), attendu.toStdString());
}

TEST(DocumentBulletin, LePdfSeLitAvecLesMontantsDansLeursColonnes)
{
    Bulletin ecran;
    const QByteArray pdf = ecran.document().enPdf();
    // Stops here on any other page count, as the column check below reads page 0.
    ASSERT_EQ(outils_pdf::pages(pdf).size(), 1u);
    const QString texte = outils_pdf::texte(pdf).replace(espace, QStringLiteral(" "));
    // Line by line, in display order; a deduction has no minus sign.
    QStringList lignes;
    // Runs of spaces depend on the layout, so each line is reduced to single spaces before it is
    // compared.
    for (const QString &ligne : texte.split(QLatin1Char('\n')))
        lignes << ligne.simplified();
    const QStringList attendues = {
        "Bulletin de paie mars 2025", "Payé le 2025-04-02", "Employé : Awa Koné", "Matricule : EMP-007",
        "Fonction : Caissière",       "Désignation Gains Retenues", "Salaire de base 200 000",
        "Prime de rendement 15 000",  "ITS 12 000", "CNPS retraite 12 450", "Mention",
        "Salaire brut : 215 000 F CFA", "Base imposable : 200 000 F CFA", "NET À PAYER : 190 550 F CFA"};
    // Each search starts after the previous match, which enforces the order while allowing other
    // lines in between. A missing line leaves the start where it was, so the ones after it are
    // still checked.
    qsizetype depuis = 0;
    for (const QString &attendue : attendues) {
        const qsizetype trouvee = lignes.indexOf(attendue, depuis);
        EXPECT_GE(trouvee, 0) << attendue.toStdString() << "\n" << texte.toStdString();
        if (trouvee >= 0)
            depuis = trouvee + 1;
    }
    EXPECT_FALSE(texte.contains(QStringLiteral("- 12"))) << texte.toStdString();

    // Gains and deductions stand in their own columns: the deductions' right
    // edge lies right of the gains'.
    const auto mots = outils_pdf::mots(pdf).at(0);
    // Right edge of the first word with exactly this text, or -1 when there is none. "450" occurs
    // only in the deduction 12 450; "000" ends several amounts, so the check relies on the gain
    // 200 000 coming first.
    const auto droite = [&](const char *mot) {
        for (const auto &m : mots)
            if (m.texte == QLatin1String(mot))
                return m.cadre.right();
        return -1.0;
    };
    EXPECT_GT(droite("450"), droite("000") + 40);
    const QStringList images = outils_pdf::rendre(pdf, QStringLiteral("bulletin-paie"));
    EXPECT_EQ(images.size(), 1);
}
