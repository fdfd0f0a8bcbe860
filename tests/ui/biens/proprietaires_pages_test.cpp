/*
 * Drives the property owner screens (list, form and detail page) through simulated typing and
 * clicks, then checks the displayed texts, the rows in the local database and the operations
 * queued by a save. Rows go in either straight through the database or through the service, when a
 * test needs a lease and a collected rent behind them. The pages then refresh on their own, so
 * checks that follow a change usually wait with attendreQue before reading the screen. Rates are
 * held in hundredths of a percent, and a balance is the rent collected less the agency's
 * commission and what was already paid out.
 */
#include "tests/ui/biens/ecran_contrats.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/proprietaire_detail_page.h"
#include "ui/biens/proprietaire_form_page.h"
#include "ui/biens/proprietaires_page.h"
#include "ui/commun/ligne_compte.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space that separates thousands in displayed amounts; an ordinary
// space in an expected text would not compare equal.
const QString espace = QString(QChar(0x202F));

// Builds the expected text of an amount from digits typed with ordinary spaces: "90 000" becomes
// 90, U+202F, 000, then U+202F and "F CFA". The suffix is added after the replacement, so the
// space inside "F CFA" stays an ordinary one. The escape takes exactly four hex digits, so the F
// after it is a letter.
QString fcfa(const char *chiffres)
{
    return QString::fromUtf8(chiffres).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

// Adds owner rows and owner page shortcuts to the contract screen, whose constructors it inherits,
// so a test can pick the user's rights or take the default ones.
struct EcranProprietaires : EcranContrats
{
    using EcranContrats::EcranContrats;

    // Writes the row straight to the table without going through the service, so no operation is
    // queued for it: the edit test relies on this when it expects a single payload after its save.
    void proprietaire(const char *uuid, const char *nom, ProprietairesLocauxCompanion autres)
    {
        db().inserer(db().proprietairesLocaux(),
                     ProprietairesLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
    }
    std::vector<ProprietaireLocal> proprietaires() { return db().selectionner(db().proprietairesLocaux()); }
    void ouvrir(const char *uuid) { empiler(new ProprietaireDetailPage(banc.controleur(), QString::fromUtf8(uuid))); }
    // An owner of 10 % whose property is let 100 000 a month, its first rent collected.
    void loyerEncaisse()
    {
        // 1000 hundredths is 10 %, so of the 100 000 collected below, 10 000 is commission and 90
        // 000 is due to the owner.
        proprietaire("pr-1", "Zadi", {.tauxCommissionCentiemes = 1000});
        client("c-1", "Awa");
        bien("b-1", "Studio Marcory", {.proprietaireUuid = QStringLiteral("pr-1")});
        const QString location = service().louer({.bienUuid = QStringLiteral("b-1"),
                                                  .clientUuid = QStringLiteral("c-1"),
                                                  .debut = aujourdhui(),
                                                  .loyerMineur = 100000});
        // Pays the first instalment in full; the balance counts collected rent, so the lease has
        // to exist before this line.
        service().payerEcheance(premiereEcheance(location), 100000);
    }
    // Sorts the lease's instalments by number and takes the first. The lease must have at least
    // one, since front() on an empty result is undefined.
    QString premiereEcheance(const QString &location)
    {
        const auto &t = db().echeancesLoyerLocales();
        return db().selectionner(t, {.condition = t.locationUuid().egal(location), .ordre = {t.numeroEcheance().croissant()}})
            .front()
            .uuid();
    }
    // Gives null both for a tool button that is absent and for one that is hidden, so tests need a
    // single check for "not offered". isHidden() looks at the button's own flag and not at whether
    // its window is on screen.
    QToolButton *outil(const char *nom) const
    {
        auto *bouton = trouver<QToolButton>(QString::fromUtf8(nom));
        return bouton && !bouton->isHidden() ? bouton : nullptr;
    }
    QDialog *reversement()
    {
        appuyer("reverser");
        QDialog *trouve = nullptr;
        // ASSERT_TRUE returns from the enclosing function without a value, which a function
        // returning a pointer cannot do; the lambda called on the spot gives it a void one. If the
        // wait fails, trouve stays null, hence the ASSERT_NE in the callers.
        [&] { ASSERT_TRUE(attendreQue([&] { return (trouve = dialogue("dialogueReversement")) != nullptr; }, "le dialogue")); }();
        return trouve;
    }
};

} // namespace

TEST(ProprietairesPage, lesProprietairesSeListentParNomAvecLeurCommission)
{
    EcranProprietaires ecran;
    ecran.ouvrirListe(new ProprietairesPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Aucun propriétaire. Ajoutez-en un pour suivre les loyers à lui reverser."));
    EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("nouveau")), nullptr);

    // Inserted in reverse name order with the page already open: the list must both pick up new
    // rows and sort them, putting Adou first.
    ecran.proprietaire("pr-2", "Zadi", {.telephone = QStringLiteral("0707"), .tauxCommissionCentiemes = 1050});
    ecran.proprietaire("pr-1", "Adou", {.tauxCommissionCentiemes = 1000});
    EXPECT_TRUE(attendreQue([&] { return ecran.lignes().size() == 2; }, "la liste suivie"));
    const auto lignes = ecran.lignes();
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("Adou"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("Commission 10 %"));
    // 1050 hundredths shows as 10,5 with a decimal comma and no trailing zero; the phone comes
    // first when there is one.
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("0707  -  Commission 10,5 %"));
    EcranReferentiels::cliquer(lignes[1]);
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<ProprietaireDetailPage>() != nullptr; }, "le propriétaire ouvert"));
    ecran.corps();
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Zadi"));

    // With the view right alone the list opens but has no button for adding an owner.
    EcranProprietaires lecteur({droits::immobilier_biens_view});
    lecteur.ouvrirListe(new ProprietairesPage(lecteur.banc.controleur()));
    EXPECT_EQ(lecteur.trouver<QWidget>(QStringLiteral("nouveau")), nullptr);
}

TEST(ProprietaireFormPage, laCommissionSaisieSeLitEnCentiemesOuEstRefusee)
{
    struct Cas
    {
        const char *saisie;
        std::optional<qint64> taux; // none: refused
    };
    // Comma and point are both accepted and surrounding spaces ignored. "0,125" is 12.5 hundredths
    // and rounds to 13. Both bounds, 0 and 100, are allowed. "nan" and "inf" are listed because
    // number parsers such as Qt's read them as valid doubles, so a range check has to catch them.
    const Cas cas[] = {
        {"10", 1000}, {"12,5", 1250}, {"0,125", 13}, {"0", 0}, {"100", 10000}, {" 7.25 ", 725},
        {"100.01", std::nullopt}, {"-1", std::nullopt}, {"douze", std::nullopt}, {"", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.saisie);
        // A new screen for each case keeps the database empty at the start, which the count of one
        // owner below depends on.
        EcranProprietaires ecran;
        ecran.empiler(new ProprietaireFormPage(ecran.banc.controleur()));
        EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Nouveau propriétaire"));
        EXPECT_EQ(ecran.champ("taux")->champ()->text(), QStringLiteral("10"));
        EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("Zadi"));
        EcranBiens::remplacer(ecran.champ("taux"), QString::fromUtf8(c.saisie));
        ecran.appuyer("enregistrer");
        if (c.taux) {
            EXPECT_TRUE(attendreQue([&] { return ecran.haut<ProprietaireFormPage>() == nullptr; }, "le formulaire fermé"));
            EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Propriétaire enregistré."));
            ASSERT_EQ(ecran.proprietaires().size(), 1u);
            EXPECT_EQ(ecran.proprietaires()[0].tauxCommissionCentiemes(), *c.taux);
        } else {
            // A refusal leaves the form open with the message under the field, queues nothing and
            // keeps the text as typed.
            EXPECT_EQ(ecran.champ("taux")->erreur(), QStringLiteral("Commission invalide (0 à 100 %)."));
            EXPECT_TRUE(ecran.operations().empty());
            EXPECT_EQ(ecran.champ("taux")->champ()->text(), QString::fromUtf8(c.saisie));
        }
    }
}

TEST(ProprietaireFormPage, laModificationPartDeLaFicheEtNEnvoieQueCeQuiChange)
{
    EcranProprietaires ecran;
    ecran.proprietaire("pr-1", "Zadi", {.telephone = QStringLiteral("0707"), .tauxCommissionCentiemes = 1025});
    ecran.empiler(new ProprietaireFormPage(ecran.banc.controleur(), ecran.proprietaires()[0]));
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Modifier le propriétaire"));
    // The stored 1025 comes back into the field as 10.25, with a point, whereas the pages show a
    // comma.
    EXPECT_EQ(ecran.champ("taux")->champ()->text(), QStringLiteral("10.25"));
    EXPECT_EQ(ecran.champ("telephone")->champ()->text(), QStringLiteral("0707"));
    EXPECT_EQ(ecran.champ("email")->champ()->text(), QString());
    // A name made of spaces counts as empty. The refused save must add nothing, which the single
    // payload at the end confirms.
    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral(" "));
    ecran.appuyer("enregistrer");
    EXPECT_EQ(ecran.champ("nom")->erreur(), QStringLiteral("Le nom est obligatoire."));
    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("Zadi"));
    EcranBiens::remplacer(ecran.champ("taux"), QStringLiteral("12,5"));
    ecran.appuyer("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.haut<ProprietaireFormPage>() == nullptr; }, "le formulaire fermé"));
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    // The name was put back to its stored value, so it is not sent. The rate travels as a
    // percentage, 12.5, and not as the 1250 hundredths of the local row.
    EXPECT_EQ(payloads[0]["champs"].dump(), R"({"taux_commission":12.5})");
}

TEST(ProprietaireDetailPage, leSoldeSuitLesLoyersEtUnReversementNeDepassePasLeSolde)
{
    EcranProprietaires ecran;
    ecran.loyerEncaisse();
    ecran.ouvrir("pr-1");
    // The owner was inserted without a phone, so the page creates no label for it instead of an
    // empty one.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("telephone")), nullptr);
    EXPECT_EQ(ecran.texte("commission"), QStringLiteral("Commission de l'agence : 10 %"));
    EXPECT_EQ(ecran.texte("loyers"), fcfa("100 000"));
    EXPECT_EQ(ecran.texte("commissionAgence"), QStringLiteral("- ") + fcfa("10 000"));
    EXPECT_EQ(ecran.texte("dejaReverse"), QStringLiteral("- ") + fcfa("0"));
    EXPECT_EQ(ecran.texte("solde"), fcfa("90 000"));
    EXPECT_EQ(ecran.texte("aucunReversement"), QStringLiteral("Aucun reversement."));

    // One unit above the balance, then unreadable: nothing is paid out.
    QDialog *dialogue = ecran.reversement();
    ASSERT_NE(dialogue, nullptr);
    // The dialog opens with the whole balance filled in, as bare digits without separators.
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "montant"), QStringLiteral("90000"));
    EcranReferentiels::saisir(dialogue, "montant", QStringLiteral("90001"));
    EcranReferentiels::presser(dialogue, "valider");
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Le reversement dépasse le solde dû au propriétaire."); },
                            "le refus"));
    // Refused, the dialog stays with what was typed.
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "montant"), QStringLiteral("90001"));
    // A fraction of a franc is refused as unreadable, under the field this time, where the amount
    // above the balance was refused in the snack bar.
    EcranReferentiels::saisir(dialogue, "montant", QStringLiteral("1500,5"));
    EcranReferentiels::presser(dialogue, "valider");
    auto *montant = dialogue->findChild<ChampTexte *>(QStringLiteral("montant"));
    EXPECT_TRUE(attendreQue([&] { return montant->erreur() == QStringLiteral("Montant invalide."); }, "l'illisible"));
    EXPECT_TRUE(ecran.db().selectionner(ecran.db().reversementsLocaux()).empty());

    // A space typed between thousands is accepted: "1 500" reads as 1500, and 90 000 - 1 500
    // leaves 88 500.
    EcranReferentiels::saisir(dialogue, "montant", QStringLiteral("1 500"));
    EcranReferentiels::saisir(dialogue, "mode", QStringLiteral("Virement"));
    EcranReferentiels::presser(dialogue, "valider");
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("solde") == fcfa("88 500"); }, "le solde suivi"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Reversement enregistré."));
    const auto lignes = ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("reversement"));
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), fcfa("1 500"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]),
              ecran.aujourdhui().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  -  Virement"));

    // The rest paid out to the unit: no balance left, no button.
    dialogue = ecran.reversement();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "montant"), QStringLiteral("88500"));
    EcranReferentiels::presser(dialogue, "valider");
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("solde") == fcfa("0"); }, "le solde nul"));
    // With a balance of zero the lookup of the payout button finds nothing.
    EXPECT_EQ(ecran.bouton("reverser"), nullptr);
}

TEST(ProprietaireDetailPage, lesActionsSuiventLesDroitsEtLaSuppressionDUnProprietaireAvecBiensEstRefusee)
{
    EcranProprietaires lecteur;
    // The lease and the payment are made under the default rights, before restreindre cuts them
    // down to viewing.
    lecteur.loyerEncaisse();
    lecteur.restreindre({droits::immobilier_biens_view});
    lecteur.ouvrir("pr-1");
    EXPECT_EQ(lecteur.texte("solde"), fcfa("90 000"));
    EXPECT_EQ(lecteur.bouton("reverser"), nullptr);
    EXPECT_EQ(lecteur.outil("modifier"), nullptr);
    EXPECT_EQ(lecteur.outil("supprimer"), nullptr);

    // The right to delete is added to the contract screen's usual set; the delete button is
    // expected with it.
    EcranProprietaires ecran(EcranContrats::tousLesDroitsContrats + QStringList{droits::immobilier_biens_supprimer});
    ecran.loyerEncaisse();
    // This owner has no property and no payout, so unlike pr-1 it can be deleted.
    ecran.proprietaire("pr-2", "Adou", {.email = QStringLiteral("adou@exemple.ci"), .tauxCommissionCentiemes = 0});
    ecran.ouvrir("pr-1");
    ASSERT_NE(ecran.outil("modifier"), nullptr);
    ASSERT_NE(ecran.outil("supprimer"), nullptr);
    EcranReferentiels::cliquer(ecran.outil("supprimer"));
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Ce propriétaire a des biens ou des reversements : il ne peut pas être supprimé."));
    // After the refusal the detail page is still open on pr-1.
    EXPECT_NE(ecran.haut<ProprietaireDetailPage>(), nullptr);

    ecran.ouvrir("pr-2");
    EXPECT_EQ(ecran.texte("email"), QStringLiteral("E-mail : adou@exemple.ci"));
    EcranReferentiels::cliquer(ecran.outil("supprimer"));
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Propriétaire supprimé."); }, "la suppression"));
    EXPECT_EQ(ecran.proprietaires().size(), 1u);

    // A uuid with no row behind it opens an empty state rather than a blank sheet.
    ecran.ouvrir("pr-absent");
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Propriétaire introuvable."));
}
