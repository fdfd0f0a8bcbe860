/*
 * Checks the payslip page: which buttons each status and set of rights gives, how lines and totals
 * are written, and how validating, paying, deleting or losing the slip changes the page. Helpers
 * flatten the widgets into string lists so that order and text are compared together. Tests seed
 * the local database, open the slip, then act through its buttons. The page redraws after a
 * change, so the next button is awaited before it is clicked.
 */
#include "tests/ui/rh/ecran_paie.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/pastille.h"
#include "ui/commun/menu_document.h"
#include "ui/rh/bulletin_detail_page.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString espace = QString(QChar(0x202F));

// Takes a copy because replace() edits in place. Expected amounts can then be typed with plain
// spaces, as in "200 000 F CFA".
QString sansFine(QString texte)
{
    return texte.replace(espace, QStringLiteral(" "));
}

// Looks only inside the "actions" block, so buttons elsewhere on the page do not count. An empty
// list means that no action is offered.
QStringList boutons(const EcranPaie &ecran)
{
    QStringList textes;
    for (QPushButton *bouton : ecran.trouver<QWidget>(QStringLiteral("actions"))->findChildren<QPushButton *>())
        textes << bouton->text();
    return textes;
}

// The label and the value of each row of that block, "label | value".
QStringList rangees(const EcranPaie &ecran, const char *bloc, const char *valeur)
{
    QStringList textes;
    // Only direct children are rows; a recursive search would also test widgets nested inside a
    // row and could list it twice.
    for (QWidget *ligne : ecran.trouver<QWidget>(QString::fromLatin1(bloc))->findChildren<QWidget *>(
             QString(), Qt::FindDirectChildrenOnly)) {
        auto *gauche = ligne->findChild<QLabel *>(QStringLiteral("libelle"));
        // The right-hand label has a different object name in each block: "montant" in the lines,
        // "valeur" in the totals.
        auto *droite = ligne->findChild<QLabel *>(QString::fromLatin1(valeur));
        // A child lacking either label is skipped instead of being dereferenced as null.
        if (gauche && droite)
            textes << gauche->text() + QStringLiteral(" | ") + sansFine(droite->text());
    }
    return textes;
}

} // namespace

TEST(BulletinDetailPage, LesActionsSuiventLeStatutEtLesDroits)
{
    struct Cas
    {
        const char *nom;
        const char *statut;
        QStringList droits;
        QStringList boutons;
    };
    // Validation alone can validate a draft, and either validation or preparation alone can mark a
    // validated slip as paid. None of the three single rights offers "Supprimer"; only the full
    // set does. A paid slip or an unknown status offers nothing, even with every payroll right of
    // the set.
    const Cas cas[] = {
        {"brouillon, tout", "brouillon", EcranPaie::droitsPaie, {"Valider", "Supprimer"}},
        {"valide, tout", "valide", EcranPaie::droitsPaie, {"Marquer payé"}},
        {"paye, tout", "paye", EcranPaie::droitsPaie, {}},
        {"brouillon, validation seule", "brouillon", {droits::rh_paie_valider}, {"Valider"}},
        {"valide, validation seule", "valide", {droits::rh_paie_valider}, {"Marquer payé"}},
        {"valide, preparation seule", "valide", {droits::rh_paie_manage}, {"Marquer payé"}},
        {"brouillon, preparation seule", "brouillon", {droits::rh_paie_manage}, {}},
        {"brouillon, bulletins seuls", "brouillon", {droits::rh_bulletins_manage}, {}},
        {"statut inconnu", "annule", EcranPaie::droitsPaie, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen per case, so rights and rows from one case cannot affect the next.
        EcranPaie ecran(c.droits);
        ecran.employe("e-1", "Koné", {.prenom = QStringLiteral("Awa")});
        ecran.bulletin("b-1", "e-1", c.statut);
        ecran.ouvrirBulletin("b-1");
        EXPECT_EQ(boutons(ecran), c.boutons);
        EXPECT_EQ(ecran.titrePage(), QStringLiteral("mars 2025"));
        // Only a draft shows the note, and exactly once. QByteArray makes the comparison one of
        // content; two const char pointers would compare addresses.
        EXPECT_EQ(ecran.textes("noteBrouillon").size(), QByteArray(c.statut) == "brouillon" ? 1 : 0);
    }
}

TEST(BulletinDetailPage, MontreLesLignesDansLeurOrdreLesRetenuesEnRougeEtLesTotaux)
{
    EcranPaie ecran;
    ecran.employe("e-1", "Koné", {.prenom = QStringLiteral("Awa")});
    // The figures agree with each other: 215000 - 12000 - 12450 = 190550. The employer's 30000 is
    // not deducted from the net. No contribution line is seeded, so the totals cannot come from
    // adding up the lines.
    ecran.bulletin("b-1", "e-1", "paye",
                   {.brutMineur = 215000, .baseImposableMineur = 200000, .itsMineur = 12000,
                    .cotisationsEmployeMineur = 12450, .cotisationsEmployeurMineur = 30000, .netMineur = 190550,
                    .datePaiement = QStringLiteral("2025-04-02")});
    // Seeded in the reverse of the expected display, so neither insertion order nor uuid order
    // would pass.
    ecran.ligne("l-1", "b-1", "its", "ITS", 12000, "retenue");
    ecran.ligne("l-2", "b-1", "prime", "Prime", 15000, "gain");
    ecran.ligne("l-3", "b-1", "salaire", "Salaire de base", 200000, "gain");
    ecran.ouvrirBulletin("b-1");

    EXPECT_EQ(ecran.textes("nomEmploye"), QStringList{"Awa Koné"});
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("entete"))->findChild<QLabel *>(QStringLiteral("statut"))->text(), QStringLiteral("Payé"));
    EXPECT_EQ(ecran.textes("datePaiement"), QStringList{"Payé le 2025-04-02"});
    // The deduction is stored as a positive 12000; the minus sign is added on display, from its
    // "retenue" direction. In the totals the same ITS has no sign.
    EXPECT_EQ(rangees(ecran, "lignes", "montant"),
              QStringList({"Salaire de base | 200 000 F CFA", "Prime | 15 000 F CFA", "ITS | - 12 000 F CFA"}));
    const auto montants = ecran.trouver<QWidget>(QStringLiteral("lignes"))->findChildren<QLabel *>(QStringLiteral("montant"));
    // name() gives the #rrggbb form, which is looked for in the style sheets of the last line, a
    // deduction, and the first, a gain.
    const QString rouge = QColor::fromRgba(couleurs::rouge).name();
    EXPECT_TRUE(montants.back()->styleSheet().contains(rouge)) << montants.back()->styleSheet().toStdString();
    EXPECT_FALSE(montants.front()->styleSheet().contains(rouge));
    EXPECT_EQ(rangees(ecran, "totaux", "valeur"),
              QStringList({"Salaire brut | 215 000 F CFA", "Base imposable | 200 000 F CFA", "ITS | 12 000 F CFA",
                           "Cotisations salariales | 12 450 F CFA", "NET À PAYER | 190 550 F CFA",
                           "Cotisations patronales (coût employeur) | 30 000 F CFA"}));
    EXPECT_TRUE(ecran.trouver<QWidget>(QStringLiteral("net"))
                    ->findChild<QLabel *>(QStringLiteral("valeur"))
                    ->styleSheet()
                    .contains(QStringLiteral("font-weight: 700")));
    EXPECT_NE(ecran.sommet()->findChild<BandeauSynchro *>(), nullptr);
    // isVisibleTo ignores whether the window itself is on screen and tells only whether the menu
    // was hidden below the page.
    EXPECT_TRUE(ecran.trouver<MenuDocument>(QStringLiteral("menuDocument"))->isVisibleTo(ecran.sommet()));
}

TEST(BulletinDetailPage, ValiderPuisPayerSuiventLaLigneEtSupprimerFermeLaPageApresConfirmation)
{
    EcranPaie ecran;
    // No employee "absent" is inserted, so the page falls back to the generic "Employé".
    ecran.bulletin("b-1", "absent", "brouillon");
    ecran.ouvrirBulletin("b-1");
    EXPECT_EQ(ecran.textes("nomEmploye"), QStringList{"Employé"});
    EcranPaie::cliquer(ecran.bouton("valider"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Bulletin validé."));
    // The pay button exists only once the page has redrawn for the validated status, so clicking
    // it without this wait could fail.
    BancSession::attendreQue([&] { return boutons(ecran) == QStringList{"Marquer payé"}; });
    EcranPaie::cliquer(ecran.bouton("payer"));
    BancSession::attendreQue([&] { return boutons(ecran).isEmpty(); });
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Paiement enregistré."));
    EXPECT_EQ(ecran.textes("datePaiement").size(), 1);
    QStringList types;
    for (const OutboxOp &op : ecran.operations())
        types << op.type();
    // One operation per click, in click order.
    EXPECT_EQ(types, QStringList({"paie.valider", "paie.payer"}));

    ecran.bulletin("b-2", "absent", "brouillon");
    ecran.ligne("l-1", "b-2", "salaire", "Salaire de base", 100, "gain");
    ecran.ouvrirBulletin("b-2");
    EcranPaie::cliquer(ecran.bouton("supprimer"));
    // Declining the confirmation must leave the slip in the database; the same button is then
    // pressed again and accepted.
    ecran.repondre(false);
    EXPECT_TRUE(ecran.db().bulletinsLocaux().trouver("b-2"));
    EcranPaie::cliquer(ecran.bouton("supprimer"));
    ecran.repondre(true);
    BancSession::attendreQue([&] { return dynamic_cast<BulletinDetailPage *>(ecran.sommet()) == nullptr; });
    EXPECT_FALSE(ecran.db().bulletinsLocaux().trouver("b-2"));
    // back() because the validation and payment of b-1 are already in the list.
    EXPECT_EQ(ecran.operations().back().type(), QStringLiteral("paie.bulletin_supprimer"));
}

TEST(BulletinDetailPage, UnBulletinQuiDisparaitLaisseBulletinIntrouvableEtUnRefusLeDitEnRouge)
{
    // The validation right is needed at first, otherwise the page would draw no "valider" button
    // to click.
    EcranPaie ecran({droits::rh_paie_valider});
    ecran.bulletin("b-1", "absent", "brouillon");
    ecran.ouvrirBulletin("b-1");
    // The right went away since the page was drawn: the service refuses.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    // Clicked without waiting after the rights are emptied, so the button drawn earlier is still
    // used. The refusal must show in red and queue nothing.
    EcranPaie::cliquer(ecran.bouton("valider"));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.operations().empty());

    ecran.db().supprimerTout(ecran.db().bulletinsLocaux());
    // The slip vanishes under an open page, which stays in place, replaces its content with the
    // message, hides the document menu and clears the month from its title.
    BancSession::attendreQue([&] { return ecran.textes("ecranVide") == QStringList{"Bulletin introuvable."}; });
    EXPECT_FALSE(ecran.trouver<MenuDocument>(QStringLiteral("menuDocument"))->isVisibleTo(ecran.sommet()));
    EXPECT_EQ(ecran.titrePage(), QString());
}
