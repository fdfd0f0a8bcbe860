/*
 * Drives the sheet on which a cashier asks to correct the amount declared at a session's closing.
 * Each screen test seeds a closed session, adds server steps or queued operations where needed,
 * opens the sheet, then types and presses as a user would. Results are read in three places: the
 * widgets, the queue of operations waiting to be sent, and the clipboard for the export. Seeding
 * comes before ouvrirFiche so that the sheet opens on the complete history. One test calls the CSV
 * function directly, to try field contents without a screen.
 */
#include "gestion/droits.h"
#include "tests/ui/caisse_corrections/ecran_corrections.h"

#include "data/app_database.h"
#include "ui/caisse/carte_correction.h"
#include "ui/caisse/textes_historique_cloture.h"
#include "domain/monnaie.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The company has no currency of its own here: the default one.
QString m(qint64 montant)
{
    // Expected texts go through the same formatter as the currency itself, so most tests do not
    // depend on its separators or symbol; the export tests spell them out.
    return Monnaie::parDefaut().formater(montant);
}

// The sheet of a session declared 100 000 with a gap of -2 000.
struct EcranFiche : EcranCorrections
{
    // Rights are fixed at construction, so a test that needs other rights builds another screen.
    explicit EcranFiche(const QStringList &droits = tousLesDroits)
        : EcranCorrections(droits)
    {
        // A gap of -2 000 on 100 000 declared means that 102 000 was expected in the till. The
        // gaps expected after a correction follow from it: 103 000 gives 1 000.
        sessionFermee("s-1", 100000, -2000);
    }

    QString titreResume() const { return cartes("resume").at(0)->titre()->text(); }
    QString sousTitreResume() const
    {
        // A hidden subtitle reads as empty, so any text left in an invisible label is not taken
        // for something the user sees.
        QLabel *sous = cartes("resume").at(0)->sousTitre();
        return sous->isHidden() ? QString() : sous->text();
    }
    std::vector<CarteCorrection *> lignes() const { return cartes("ligneHistorique"); }
    // Looks for the widget in the tree, whether visible or not: false means that this part of the
    // sheet was not built. The input fields are checked with isVisibleTo instead, because they can
    // exist while hidden.
    bool present(const char *nom) const { return sommet()->findChild<QWidget *>(QLatin1StringView(nom)) != nullptr; }
    void presser(const char *nom) { cliquer(bouton(nom)); }
    // Keeps the three kinds of correction operation (demander, modifier, annuler) in queue order
    // and leaves out anything else the screen may have queued. Tests index the result, so that
    // order matters.
    std::vector<OutboxOp> corrections()
    {
        std::vector<OutboxOp> trouvees;
        for (const OutboxOp &operation : operations())
            if (operation.type().startsWith(QStringLiteral("session.regularisation.")))
                trouvees.push_back(operation);
        return trouvees;
    }
};

} // namespace

TEST(CorrectionClotureSessionPage, UneSessionSansCorrectionMontreSaDeclarationLeFormulaireEtUneSeuleLigne)
{
    EcranFiche ecran;
    // Closed, but with neither an amount nor a gap. It is still a known session, so it gets the
    // form, unlike a session with no closing on this workstation.
    ecran.sessionFermee("s-vide", std::nullopt, std::nullopt);
    struct Cas
    {
        const char *session;
        QString resume;
        QString ligne;
    };
    const Cas cas[] = {
        {"s-1", QStringLiteral("Déclaré initialement ") + m(100000) + QStringLiteral(" (écart ") + m(-2000) + u')',
         QStringLiteral("28/03/2026 18:00\nMontant — → ") + m(100000) + QStringLiteral("\nÉcart — → ") + m(-2000)},
        // Nothing declared counts as 0 in the summary, and as absent in the history.
        {"s-vide", QStringLiteral("Déclaré initialement ") + m(0) + QStringLiteral(" (écart ") + m(0) + u')',
         QStringLiteral("28/03/2026 18:00\nMontant — → —\nÉcart — → —")},
    };
    // Both sheets are opened in turn on one screen, so the second must show nothing left over from
    // the first.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.session);
        ecran.ouvrirFiche(c.session);
        EXPECT_EQ(ecran.sommet()->findChild<QLabel *>(QStringLiteral("titre"))->text(),
                  QStringLiteral("Correction de clôture"));
        EXPECT_EQ(ecran.titreResume(), c.resume);
        // The subtitle is reserved for a corrected amount, so it stays hidden as long as no
        // correction took effect.
        EXPECT_EQ(ecran.sousTitreResume(), QString());
        EXPECT_EQ(ecran.texte("titreFormulaire"), QStringLiteral("Corriger la déclaration"));
        EXPECT_TRUE(ecran.saisie("montant")->isVisibleTo(ecran.sommet()));
        EXPECT_FALSE(ecran.present("demandeEnCours"));
        EXPECT_EQ(ecran.texte("titreHistorique"), QStringLiteral("Historique des modifications"));
        EXPECT_EQ(ecran.bouton("exporter")->text(), QStringLiteral("Exporter (CSV)"));
        const auto lignes = ecran.lignes();
        // The original declaration is itself a line of the history, which is why a session without
        // any correction has one line and not zero.
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0]->titre()->text(), QStringLiteral("Déclaration d'origine"));
        // The declaration's origin "origine" is not shown.
        EXPECT_EQ(lignes[0]->sousTitre()->text(), c.ligne);
        EXPECT_EQ(ecran.texte("note"), QStringLiteral("Les lignes sont ajoutées, jamais modifiées ni supprimées."));
    }
}

TEST(CorrectionClotureSessionPage, UneSessionCorrigeeMontreLEffectifEtLesEtapesDuServeur)
{
    EcranFiche ecran;
    ecran.etape("h-1", "s-1", "r-1", "demande",
                {.montantAvantMineur = 100000, .montantApresMineur = 103000, .ecartAvantMineur = -2000,
                 .ecartApresMineur = 1000, .motif = QStringLiteral("Billet oublie sous le tiroir"),
                 .auteur = QStringLiteral("Awa Kone"), .origine = QStringLiteral("caisse"),
                 .appareil = QStringLiteral("Caisse 2"), .creeLe = QStringLiteral("2026-03-28T19:00:00")});
    // The approval carries amounts but no gaps. Its own line therefore shows dashes, while the
    // summary still gives 1 000, which agrees with -2 000 + (103 000 - 100 000).
    ecran.etape("h-2", "s-1", "r-1", "approbation",
                {.montantAvantMineur = 100000, .montantApresMineur = 103000, .auteur = QStringLiteral("Gerant"),
                 .origine = QStringLiteral("gestion"), .creeLe = QStringLiteral("2026-03-28T20:30:00")});
    // A later step of another request, with an action the sheet has no label for. It adds a line
    // but neither opens a request nor alters the corrected amount.
    ecran.etape("h-3", "s-1", "r-2", "revision", {.creeLe = QStringLiteral("2026-03-28T21:00:00")});
    ecran.ouvrirFiche("s-1");

    EXPECT_EQ(ecran.sousTitreResume(),
              QStringLiteral("Corrigé ") + m(103000) + QStringLiteral(" (écart ") + m(1000) + u')');
    // Approved, the request is closed: a new one may be asked for.
    EXPECT_TRUE(ecran.present("formulaire"));
    // The preview starts from the gap in force after the approval, 1 000, and no longer from the
    // declared -2 000. Nothing is typed yet, hence the dash.
    EXPECT_EQ(ecran.texte("apercu"), QStringLiteral("Écart ") + m(1000) + QStringLiteral(" → —"));
    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 4u);
    EXPECT_EQ(lignes[1]->titre()->text(), QStringLiteral("Demande de correction"));
    EXPECT_EQ(lignes[1]->sousTitre()->text(),
              QStringLiteral("28/03/2026 19:00 · Awa Kone\nMontant ") + m(100000) + QStringLiteral(" → ") + m(103000)
                  + QStringLiteral("\nÉcart ") + m(-2000) + QStringLiteral(" → ") + m(1000)
                  + QStringLiteral("\nMotif : Billet oublie sous le tiroir\ncaisse · Caisse 2"));
    EXPECT_EQ(lignes[2]->titre()->text(), QStringLiteral("Approbation"));
    EXPECT_EQ(lignes[2]->sousTitre()->text(), QStringLiteral("28/03/2026 20:30 · Gerant\nMontant ") + m(100000)
                                                  + QStringLiteral(" → ") + m(103000)
                                                  + QStringLiteral("\nÉcart — → —\ngestion"));
    // An action the server names otherwise is shown as it comes.
    EXPECT_EQ(lignes[3]->titre()->text(), QStringLiteral("revision"));
}

TEST(CorrectionClotureSessionPage, LApercuDeLEcartSuitLeMontantTape)
{
    EcranFiche ecran;
    ecran.ouvrirFiche("s-1");
    struct Cas
    {
        const char *nom;
        QString tape;
        QString apres;
    };
    // The new gap is the old one plus the typed amount minus the declared one: 99 000 gives -2 000
    // + (99 000 - 100 000) = -3 000. The default currency has no decimals, so 100000,4 rounds to
    // 100 000 and leaves the gap as it was. An amount too large for a 64-bit integer is shown like
    // an unreadable one.
    const Cas cas[] = {
        {"vide", QString(), QStringLiteral("—")},
        {"lettres", QStringLiteral("cent"), QStringLiteral("—")},
        // The gap moves by what the declaration moves.
        {"plus haut", QStringLiteral("103000"), m(1000)},
        {"plus bas", QStringLiteral("99000"), m(-3000)},
        {"virgule", QStringLiteral("100000,4"), m(-2000)},
        {"trop grand", QStringLiteral("1e30"), QStringLiteral("—")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The preview follows the typing alone: no button is pressed, and each case replaces the
        // text of the one before.
        ecran.taper("montant", c.tape);
        EXPECT_EQ(ecran.texte("apercu"), QStringLiteral("Écart ") + m(-2000) + QStringLiteral(" → ") + c.apres);
    }
}

TEST(CorrectionClotureSessionPage, UnRefusDuServiceSAfficheEnRougeEtLaisseLesChamps)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QString montant;
        QString motif;
        QString message;
    };
    const QString motif = QStringLiteral("Recompte du tiroir");
    // The cases pin the order of the checks: right, then reason, then amount. The short reason
    // comes with an empty amount, yet the message is about the reason. " abc " has five characters
    // but only three once trimmed, so surrounding blanks do not count towards the minimum. The
    // first case has a valid amount and reason, leaving the missing right as the only ground for
    // refusal.
    const Cas cas[] = {
        {"sans le droit", {droits::caisse_regularisation_view}, QStringLiteral("101000"), motif,
         QStringLiteral("Vous n'avez pas le droit de demander une correction de clôture.")},
        {"motif court", EcranCorrections::tousLesDroits, QString(), QStringLiteral(" abc "),
         QStringLiteral("Le motif est obligatoire (5 caractères minimum).")},
        // An empty amount reads as negative, refused after the right and the reason.
        {"montant vide", EcranCorrections::tousLesDroits, QString(), motif,
         QStringLiteral("Le montant ne peut pas être négatif.")},
        {"montant illisible", EcranCorrections::tousLesDroits, QStringLiteral("cent"), motif,
         QStringLiteral("Le montant ne peut pas être négatif.")},
        {"montant identique", EcranCorrections::tousLesDroits, QStringLiteral("100000"), motif,
         QStringLiteral("Le montant corrigé est identique au montant déclaré.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranFiche ecran(c.droits);
        ecran.ouvrirFiche("s-1");
        ecran.taper("montant", c.montant);
        ecran.taper("motif", c.motif);
        ecran.presser("corriger");
        EXPECT_TRUE(ecran.snackRouge());
        EXPECT_EQ(ecran.texteSnack(), c.message);
        // The fields keep exactly what was typed, blanks included, so the user can amend it rather
        // than start again.
        EXPECT_EQ(ecran.saisie("montant")->text(), c.montant);
        EXPECT_EQ(ecran.saisie("motif")->text(), c.motif);
        // A refusal must leave no trace in the queue, or the request would be sent despite the
        // message.
        EXPECT_TRUE(ecran.corrections().empty());
        EXPECT_TRUE(ecran.present("formulaire"));
    }
}

TEST(CorrectionClotureSessionPage, UneDemandeFaiteMontreLaCarteOrangeEtSaLigneEnAttente)
{
    EcranFiche ecran;
    ecran.ouvrirFiche("s-1");
    ecran.taper("montant", QStringLiteral("101000"));
    ecran.taper("motif", QStringLiteral("Recompte du tiroir"));
    ecran.presser("corriger");

    EXPECT_FALSE(ecran.snackRouge());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Correction demandée (envoyée dès que la connexion revient)."));
    // Cleared only on success. An emptied amount also means that pressing "modifier" at once would
    // not resend the same figures.
    EXPECT_EQ(ecran.saisie("montant")->text(), QString());
    EXPECT_EQ(ecran.saisie("motif")->text(), QString());
    EXPECT_FALSE(ecran.present("formulaire"));
    EXPECT_EQ(ecran.texte("titreDemande"), QStringLiteral("Demande en cours : ") + m(101000));
    EXPECT_EQ(ecran.texte("attente"), QStringLiteral("En attente de synchronisation"));
    // The form is gone but the amount field remains: the card of the open request offers the same
    // fields for changing it.
    EXPECT_TRUE(ecran.saisie("montant")->isVisibleTo(ecran.sommet()));
    EXPECT_EQ(ecran.bouton("modifier")->text(), QStringLiteral("Modifier ma demande"));
    EXPECT_EQ(ecran.bouton("annulerDemande")->text(), QStringLiteral("Annuler ma demande"));

    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[1]->titre()->text(), QStringLiteral("Demande de correction — en attente de synchronisation"));
    // A request still in the queue knows only what was typed. The amount before and both gaps show
    // as dashes, there is no author, and the origin is this device.
    EXPECT_EQ(lignes[1]->sousTitre()->text(), QStringLiteral("29/03/2026 10:00\nMontant — → ") + m(101000)
                                                  + QStringLiteral("\nÉcart — → —\nMotif : Recompte du tiroir\n"
                                                                   "mobile · Cet appareil"));

    const auto file = ecran.corrections();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].type(), QStringLiteral("session.regularisation.demander"));
    // A new request is attached to its session by session_uuid. Changing or withdrawing one uses
    // the request's own uuid instead.
    const Json payload = ecran.payload(file[0]);
    EXPECT_EQ(payload.at("session_uuid"), "s-1");
    EXPECT_EQ(payload.at("montant_corrige"), 101000);
    EXPECT_EQ(payload.at("motif"), "Recompte du tiroir");
    // It leaves with the scheduler's next run: none is asked for.
    EXPECT_TRUE(ecran.banc.requetesVers(QStringLiteral("/sync/push")).empty());
}

TEST(CorrectionClotureSessionPage, UnMontantTapeEstLuEnUnitesDeLaMonnaie)
{
    struct Cas
    {
        const char *nom;
        QString tape;
        // The amount travels in whole units of the currency, not in cents: 12,5 typed in euros
        // leaves as 12.5 and not as 1250.
        double envoye;
    };
    const Cas cas[] = {
        {"virgule", QStringLiteral("12,5"), 12.5},
        {"point et blancs", QStringLiteral(" 7.25 "), 7.25},
        {"entier", QStringLiteral("30"), 30.0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranFiche ecran;
        // The currency is changed before the sheet opens, so that the typed amount is read with
        // two decimals.
        ecran.enEuros();
        ecran.ouvrirFiche("s-1");
        ecran.taper("montant", c.tape);
        ecran.taper("motif", QStringLiteral("Recompte du tiroir"));
        ecran.presser("corriger");
        const auto file = ecran.corrections();
        ASSERT_EQ(file.size(), 1u);
        // JSON numbers are compared by value, so 30 and 30.0 both satisfy the last case.
        EXPECT_EQ(ecran.payload(file[0]).at("montant_corrige"), c.envoye);
    }
}

TEST(CorrectionClotureSessionPage, LaDemandeOuverteSeModifiePuisSeRetire)
{
    EcranFiche ecran;
    // The last step of r-1 is a request with neither approval nor withdrawal after it, so the
    // sheet opens on the card of a pending request and not on the form.
    ecran.etape("h-1", "s-1", "r-1", "demande",
                {.montantAvantMineur = 100000, .montantApresMineur = 103000,
                 .creeLe = QStringLiteral("2026-03-28T19:00:00")});
    ecran.ouvrirFiche("s-1");
    EXPECT_EQ(ecran.texte("titreDemande"), QStringLiteral("Demande en cours : ") + m(103000));
    // Recorded by the server: nothing waits.
    EXPECT_EQ(ecran.texte("attente"), QString());

    ecran.taper("montant", QStringLiteral("104000"));
    ecran.taper("motif", QStringLiteral("Second recompte"));
    ecran.presser("modifier");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Modification enregistrée."));
    // The queued change already prevails over the server's 103 000, although nothing has been
    // sent.
    EXPECT_EQ(ecran.texte("titreDemande"), QStringLiteral("Demande en cours : ") + m(104000));
    EXPECT_EQ(ecran.texte("attente"), QStringLiteral("En attente de synchronisation"));

    // A withdrawal needs no reason.
    ecran.presser("annulerDemande");
    // The fields are left empty by the change just made, so the withdrawal goes through without
    // the five-character reason that a request needs.
    EXPECT_FALSE(ecran.snackRouge());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Demande annulée."));
    EXPECT_TRUE(ecran.present("formulaire"));
    EXPECT_FALSE(ecran.present("demandeEnCours"));

    const auto file = ecran.corrections();
    // The withdrawal does not erase the change queued before it: both stay, in the order they were
    // made, and both name r-1.
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].type(), QStringLiteral("session.regularisation.modifier"));
    EXPECT_EQ(ecran.payload(file[0]),
              Json({{"uuid", "r-1"}, {"montant_corrige", 104000}, {"motif", "Second recompte"}}));
    EXPECT_EQ(file[1].type(), QStringLiteral("session.regularisation.annuler"));
    // The whole object is compared, so an empty reason or a session identifier added to the
    // withdrawal would fail here.
    EXPECT_EQ(ecran.payload(file[1]), Json({{"uuid", "r-1"}}));
}

TEST(CorrectionClotureSessionPage, UneSessionSansDeclarationDitQuElleEstInconnueSansFormulaire)
{
    EcranFiche ecran;
    // Steps of a session this workstation never had.
    ecran.etape("h-1", "s-ailleurs", "r-1", "demande", {.montantApresMineur = 5000});
    // One session is wholly unknown, the other has a server step but no closing on this
    // workstation. History alone is not enough: without the declaration there is no amount to
    // correct.
    for (const char *session : {"s-inconnue", "s-ailleurs"}) {
        SCOPED_TRACE(session);
        ecran.ouvrirFiche(session);
        QLabel *vide = ecran.sommet()->findChild<QLabel *>(QStringLiteral("ecranVide"));
        ASSERT_NE(vide, nullptr);
        EXPECT_EQ(vide->text(), QStringLiteral("Session inconnue."));
        // The field exists but is hidden, whereas the buttons below are not built at all, hence
        // the two kinds of check.
        EXPECT_FALSE(ecran.saisie("montant")->isVisibleTo(ecran.sommet()));
        EXPECT_EQ(ecran.bouton("corriger"), nullptr);
        EXPECT_EQ(ecran.bouton("modifier"), nullptr);
        EXPECT_EQ(ecran.bouton("exporter"), nullptr);
    }
}

TEST(CorrectionClotureSessionPage, LExportCopieLHistoriqueEnTexteCsv)
{
    EcranFiche ecran;
    // The reason holds both a quote and a semicolon, the two characters that could break a field:
    // the quote must come out doubled and the semicolon must stay inside the field.
    ecran.etape("h-1", "s-1", "r-1", "demande",
                {.montantAvantMineur = 100000, .montantApresMineur = 103000, .ecartAvantMineur = -2000,
                 .ecartApresMineur = 1000, .motif = QStringLiteral("Billet \"2 000\" ; compte deux fois"),
                 .auteur = QStringLiteral("Awa"), .origine = QStringLiteral("caisse"),
                 .appareil = QStringLiteral("Caisse 2"), .creeLe = QStringLiteral("2026-03-28T19:00:00")});
    // Put straight into the queue, as if the user had withdrawn the request while offline. It
    // becomes the last row of the export, marked as waiting, while the server's step is marked
    // "ok".
    ecran.ajouter({.type = QStringLiteral("session.regularisation.annuler"),
                   .payload = QStringLiteral("{\"uuid\":\"r-1\",\"motif\":\"Erreur\"}")});
    ecran.ouvrirFiche("s-1");
    ecran.presser("exporter");

    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Historique copié (format CSV)."));
    // Every data field is quoted, even when empty, and only the header is bare. Absent values are
    // empty here, where the screen shows a dash. An apostrophe precedes the minus of -2 000,
    // because a leading minus is treated as the start of a formula even in an amount.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Date;Action;Montant avant;Montant après;Écart avant;Écart après;Motif;Auteur;Origine;"
                             "Appareil;Synchronisation\n"
                             "\"28/03/2026 18:00\";\"Déclaration d'origine\";\"\";\"100\u202F000\u202FFCFA\";\"\";"
                             "\"'-2\u202F000\u202FFCFA\";\"\";\"\";\"origine\";\"\";\"ok\"\n"
                             "\"28/03/2026 19:00\";\"Demande de correction\";\"100\u202F000\u202FFCFA\";"
                             "\"103\u202F000\u202FFCFA\";\"'-2\u202F000\u202FFCFA\";\"1\u202F000\u202FFCFA\";"
                             "\"Billet \"\"2 000\"\" ; compte deux fois\";\"Awa\";\"caisse\";\"Caisse 2\";\"ok\"\n"
                             "\"29/03/2026 09:00\";\"Annulation de la demande\";\"\";\"\";\"\";\"\";\"Erreur\";\"\";"
                             "\"mobile\";\"Cet appareil\";\"en attente\"\n"));
}

// A reason typed at the till must not become a formula in a spreadsheet.
TEST(CorrectionClotureSessionPage, LExportNeLaissePasDeFormuleAUnTableur)
{
    struct Cas
    {
        const char *nom;
        QString motif;
        QString champ;
    };
    // A field that starts with =, +, -, @, a tab or a carriage return gets an apostrophe in front,
    // inside the quotes: +33 6 12 becomes "'+33 6 12". Quotes are doubled as usual, and a field
    // that starts otherwise, even with a blank before the sign, is left as typed.
    const Cas cas[] = {
        {"egal", QStringLiteral("=HYPERLINK(\"https://x.test\";\"ici\")"),
         QStringLiteral("\"'=HYPERLINK(\"\"https://x.test\"\";\"\"ici\"\")\"")},
        {"plus", QStringLiteral("+33 6 12"), QStringLiteral("\"'+33 6 12\"")},
        {"moins", QStringLiteral("-1+1"), QStringLiteral("\"'-1+1\"")},
        {"arobase", QStringLiteral("@SOMME(A1)"), QStringLiteral("\"'@SOMME(A1)\"")},
        {"tabulation", QStringLiteral("\t=1"), QStringLiteral("\"'\t=1\"")},
        {"retour chariot", QStringLiteral("\r=1"), QStringLiteral("\"'\r=1\"")},
        // Only the first character counts.
        {"formule plus loin", QStringLiteral("Billet = 2 000"), QStringLiteral("\"Billet = 2 000\"")},
        {"espace avant", QStringLiteral(" =1"), QStringLiteral("\" =1\"")},
        {"vide", QString(), QStringLiteral("\"\"")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The same text goes into the author, the reason and the device, so the rule is checked on
        // all three free-text fields at once.
        const QString csv = csvHistoriqueCloture(
            {{.action = QStringLiteral("demande"), .auteur = c.motif, .motif = c.motif, .appareil = c.motif}},
            Monnaie::parDefaut());
        // Section 0 is the header, so section 1 is the only data row. A single arg() call fills
        // all three %1, and the carriage return of one case does not cut the row because only the
        // line feed separates.
        EXPECT_EQ(csv.section(QLatin1Char('\n'), 1, 1),
                  QStringLiteral("\"\";\"Demande de correction\";\"\";\"\";\"\";\"\";%1;%1;\"\";%1;\"ok\"").arg(c.champ));
    }
}

TEST(CorrectionClotureSessionPage, LExportDUneSessionSansCorrectionTientEnDeuxLignes)
{
    EcranFiche ecran;
    ecran.ouvrirFiche("s-1");
    ecran.presser("exporter");
    const QStringList lignes = QGuiApplication::clipboard()->text().split(u'\n');
    // The text ends with a line feed, so splitting two lines gives three parts, the last one
    // empty.
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[1], QStringLiteral("\"28/03/2026 18:00\";\"Déclaration d'origine\";\"\";\"100\u202F000\u202FFCFA\";"
                                        "\"\";\"'-2\u202F000\u202FFCFA\";\"\";\"\";\"origine\";\"\";\"ok\""));
    EXPECT_EQ(lignes[2], QString());
}
