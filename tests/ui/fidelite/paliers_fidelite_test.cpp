/*
 * Drives the loyalty tiers page through its widgets and checks what the user sees against what is
 * stored and what is queued for the server. Tests seed rows in the local database, open the page
 * through EcranPaliers, act on the list or the form, then read the snack, the tier table and the
 * operations. Products and currencies are seeded before the page opens. A case built in a loop
 * gets its own screen, so its counts of operations start from zero. Percentages are stored in
 * hundredths and amounts in the smallest unit of the base currency, while payloads carry plain
 * numbers.
 */
#include "gestion/droits.h"
#include "tests/ui/fidelite/ecran_fidelite.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "tests/support/devises_essai.h"
#include "socle/widgets/champ_texte.h"
#include "tests/ui/referentiels/couleur_icone.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "fidelite/fidelite_service.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The narrow no-break space that groups thousands in displayed amounts; a plain space in an
// expected text would not match.
const QString espace = QString(QChar(0x202F));
// QRgb is laid out as 0xAARRGGBB. The leading FF is full opacity and is part of the comparison,
// since rgba() returns the alpha too.
constexpr QRgb vert = 0xFF198754;
constexpr QRgb gris = 0xFF6C757D;

// Inherits the constructors, so a test can pass a list of rights or take the default session.
struct EcranPaliers : EcranFidelite
{
    using EcranFidelite::EcranFidelite;

    // The wait ends on the first row or on the empty-page label, so the same call serves tests
    // with and without tiers. Seed beforehand whatever must be in the list at that moment.
    void ouvrirPaliers()
    {
        ouvrir(1);
        BancSession::attendreQue([this] { return !lignes().empty() || trouver<QLabel>(QStringLiteral("ecranVide")); });
    }
    // Walks the rows now displayed and returns the first with this exact title, or nullptr. The
    // pointer belongs to the page's current list, so look the row up again after a change that
    // refreshes it.
    LigneCompte *ligne(const QString &titre) const
    {
        for (LigneCompte *ligne : lignes()) {
            if (EcranReferentiels::titre(ligne) == titre)
                return ligne;
        }
        return nullptr;
    }
    // Returns the form found after the click; callers assert that it is not null before touching
    // its fields.
    QDialog *nouveau()
    {
        cliquer(trouver<QToolButton>(QStringLiteral("nouveauPalier")));
        return formulaire();
    }
    // A click on the row itself opens the form. The title must match a displayed row, because the
    // result of ligne() is passed on unchecked.
    QDialog *modifier(const QString &titre)
    {
        cliquer(ligne(titre));
        return formulaire();
    }
    // Looks for the label inside the named field rather than in the whole dialog, since each field
    // has a label of the same object name. Both widgets must exist: the chain dereferences them
    // directly.
    static QString etiquette(QDialog *dialogue, const char *nom)
    {
        return dialogue->findChild<QWidget *>(QLatin1StringView(nom))
            ->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))
            ->text();
    }
    // isVisibleTo tells whether the field itself is hidden within the form, without depending on
    // the dialog being on screen at that moment.
    static bool montre(QDialog *dialogue, const char *nom)
    {
        return dialogue->findChild<QWidget *>(QLatin1StringView(nom))->isVisibleTo(dialogue);
    }
    // Reads the row afresh from the database, so it shows what was saved and not what the page
    // displays. The tier must exist, as value() is taken without a check.
    PalierFideliteLocal lire(const char *uuid)
    {
        return db().paliersFideliteLocaux().trouver(QString::fromUtf8(uuid)).value();
    }
};

// The colour of the strokes of a row's icon.

TEST(PaliersFidelite, SansPalierLaPageDitAQuoiServentLesPaliers)
{
    // No tier is seeded, so the wait in ouvrirPaliers ends on the label read below.
    EcranPaliers ecran;
    ecran.ouvrirPaliers();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucun palier. Un palier offre une récompense dès qu'un client atteint son seuil de points."));
}

// Seeds nine tiers out of order and expects them by rising threshold, from 50 points to 900,
// whatever their status or reward type.
TEST(PaliersFidelite, UneLigneParPalierDuPlusPetitSeuilAvecSaRecompense)
{
    struct Cas
    {
        const char *uuid;
        const char *libelle;
        qint64 seuil;
        const char *type;
        // For a percentage, hundredths: 1250 reads 12,5 %. For a fixed reduction, units of the
        // default currency, which has no decimals: 1500 reads 1 500 F CFA. Without a value both
        // kinds of reduction read 0, while the other rewards show no figure.
        std::optional<qint64> valeur;
        const char *statut;
        // The dash has two spaces on each side, which the comparison requires.
        QString sousTitre;
    };
    const Cas cas[] = {
        {"p-cent", "Or", 900, "reduction_pourcentage", 10000, "ac", QStringLiteral("900 points  -  100 % de réduction")},
        {"p-demi", "Bronze", 100, "reduction_pourcentage", 1250, "ac",
         QStringLiteral("100 points  -  12,5 % de réduction")},
        {"p-dix", "Argent", 200, "reduction_pourcentage", 1000, "de", QStringLiteral("200 points  -  10 % de réduction")},
        {"p-sans-valeur", "Decouverte", 50, "reduction_pourcentage", std::nullopt, "ac",
         QStringLiteral("50 points  -  0 % de réduction")},
        {"p-fixe", "Bon d'achat", 300, "reduction_fixe", 1500, "ac",
         QStringLiteral("300 points  -  1") + espace + QStringLiteral("500\u202FF CFA de réduction")},
        {"p-fixe-vide", "Bon vide", 310, "reduction_fixe", std::nullopt, "ac",
         QStringLiteral("310 points  -  0\u202FF CFA de réduction")},
        {"p-tombola", "Tirage", 400, "tombola", std::nullopt, "ac", QStringLiteral("400 points  -  Tombola")},
        {"p-produit", "Cadeau", 500, "produit_offert", std::nullopt, "de", QStringLiteral("500 points  -  Produit offert")},
        // A type the server knows and this version does not.
        {"p-inconnu", "Surprise", 600, "bon_voyage", std::nullopt, "ac", QStringLiteral("600 points  -  bon_voyage")},
    };
    EcranPaliers ecran;
    for (const Cas &c : cas)
        ecran.palier(c.uuid, c.libelle, c.seuil, c.type, c.valeur, c.statut);
    ecran.ouvrirPaliers();

    // Pointers into cas, so the table keeps its written order and the cases are not copied.
    std::vector<const Cas *> attendus;
    for (const Cas &c : cas)
        attendus.push_back(&c);
    // std::sort does not keep the order of equal elements, so every threshold in the table must
    // stay distinct for the expected order to be certain.
    std::sort(attendus.begin(), attendus.end(), [](const Cas *a, const Cas *b) { return a->seuil < b->seuil; });
    const auto lignes = ecran.lignes();
    // Fatal on purpose: the loop indexes attendus with the row number, which is in range only if
    // the sizes agree.
    ASSERT_EQ(lignes.size(), attendus.size());
    for (size_t i = 0; i < lignes.size(); ++i) {
        const Cas &c = *attendus[i];
        SCOPED_TRACE(c.uuid);
        EXPECT_EQ(EcranReferentiels::titre(lignes[i]), QString::fromUtf8(c.libelle));
        EXPECT_EQ(EcranReferentiels::sousTitre(lignes[i]), c.sousTitre);
        // Green stands for the status "ac" alone; a tier in "de" stays in the list with a grey
        // icon.
        EXPECT_EQ(couleurIcone(lignes[i]).rgba(), QLatin1String(c.statut) == QLatin1String("ac") ? vert : gris);
        // Rows seeded straight into the table carry no badge, unlike a tier created through the
        // service.
        EXPECT_FALSE(EcranReferentiels::enAttente(lignes[i]));
    }
}

// Shows the same stored 1500 under two definitions of the base currency, then types another amount
// to see how it is read back.
TEST(PaliersFidelite, LesMontantsSuiventLaMonnaieDeBase)
{
    struct Cas
    {
        const char *nom;
        DeviseLocale devise;
        QString liste;
        QString saisieInitiale;
        // Typed in place of it, and what is then stored.
        QString saisie;
        // With two decimals, "12,5" becomes 1250. In the refused case the seeded 1500 must still
        // be there.
        qint64 stockee;
        QString snack;
    };
    // The second case expects FCFA in one word, whereas the default currency elsewhere in these
    // tests reads F CFA with a space.
    const Cas cas[] = {
        {"euro a deux decimales", eur, QStringLiteral("300 points  -  15,00\u202F€ de réduction"), QStringLiteral("15,00"),
         QStringLiteral("12,5"), 1250, QStringLiteral("Palier enregistré")},
        // Its decimals fit no amount: the page shows the default currency,
        // the service sends nothing in a currency it cannot read.
        {"monnaie illisible", devise("EUR", "€", 40, 655.957),
         QStringLiteral("300 points  -  1") + espace + QStringLiteral("500\u202FFCFA de réduction"),
         QStringLiteral("1") + espace + QStringLiteral("500"), QStringLiteral("2 000"), 1500,
         QStringLiteral("La devise EUR déclare 40 décimales\u00A0; une devise en compte de 0 à 18.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaliers ecran;
        // The currency row goes in before the company is pointed at it, and both before the page
        // opens, so the first display already uses them. Insert-or-update also covers an EUR row
        // that already exists.
        ecran.db().insererOuMettreAJour(ecran.db().devisesLocales(), c.devise);
        // The condition is the constant 1 with no bound values, so the update is not narrowed to a
        // particular company.
        ecran.db().mettreAJour(ecran.db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                               Condition{QStringLiteral("1"), {}});
        ecran.palier("p-1", "Bon d'achat", 300, "reduction_fixe", 1500);
        ecran.ouvrirPaliers();
        EXPECT_EQ(EcranReferentiels::sousTitre(ecran.ligne(QStringLiteral("Bon d'achat"))), c.liste);
        QDialog *dialogue = ecran.modifier(QStringLiteral("Bon d'achat"));
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(EcranReferentiels::champ(dialogue, "montant"), c.saisieInitiale);
        EcranReferentiels::saisir(dialogue, "montant", c.saisie);
        EcranReferentiels::presser(dialogue, "enregistrer");
        EXPECT_EQ(ecran.texteSnack(), c.snack);
        EXPECT_EQ(ecran.lire("p-1").valeur(), c.stockee);
        // An unchanged 1500 means the save was refused, hence no operation. This shortcut holds
        // only while no accepted case ends on 1500 again.
        EXPECT_EQ(ecran.operations().size(), c.stockee == 1500 ? 0u : 1u);
    }
}

// Compares a seeded tier with one created through the service: the second is pending until the
// server's confirmation is simulated.
TEST(PaliersFidelite, UnPalierEnAttenteDuServeurPorteLaPastilleApresSonLibelle)
{
    EcranPaliers ecran;
    ecran.palier("p-1", "Bronze", 100, "tombola");
    ecran.ouvrirPaliers();
    // Created while the page is already open, without using the form, so the wait below also
    // proves that the list follows the database.
    ecran.service().creerPalier({.libelle = QStringLiteral("Argent"), .seuilPoints = 200,
                                 .typeRecompense = QStringLiteral("tombola")});
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    EXPECT_FALSE(EcranReferentiels::enAttente(ecran.ligne(QStringLiteral("Bronze"))));
    // Fetched once the second row has appeared, so the pointer comes from the refreshed list.
    LigneCompte *argent = ecran.ligne(QStringLiteral("Argent"));
    ASSERT_TRUE(EcranReferentiels::enAttente(argent));
    auto *titre = argent->findChild<QWidget *>(QStringLiteral("titreEnAttente"));
    ASSERT_NE(titre, nullptr);
    auto *pastille = titre->findChild<QWidget *>(QStringLiteral("pastilleAttente"));
    ASSERT_NE(pastille, nullptr);
    EXPECT_EQ(pastille->toolTip(), QStringLiteral("En attente d'envoi au serveur"));
    // Ensures that the badge starts after the title ends instead of covering it. geometry() is
    // relative to the parent, so the comparison relies on both widgets sharing one.
    EXPECT_LT(argent->titre()->geometry().right(), pastille->geometry().left());

    ecran.confirmerEnvoi();
    // The row is looked up again on every poll, so the wait does not hold on to a widget that a
    // refresh may replace.
    EXPECT_TRUE(BancSession::attendreQue(
        [&] { return !EcranReferentiels::enAttente(ecran.ligne(QStringLiteral("Argent"))); }));
}

// Gives one kind of right at a time to show that editing does not bring deletion, nor the reverse.
// The row is expected in all three cases, including those without a view right.
TEST(PaliersFidelite, ToucherEtSupprimerSuiventLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        // Whether a click on the row must open the form.
        bool modification;
        // Whether the row must have a delete button; without the right it is absent, not merely
        // disabled.
        bool suppression;
    };
    const Cas cas[] = {
        {"lecture", {droits::fidelite_view, droits::fidelite_paliers_view}, false, false},
        {"modification", {droits::fidelite_paliers_edit}, true, false},
        {"suppression", {droits::fidelite_paliers_delete}, false, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaliers ecran(c.droits);
        ecran.palier("p-1", "Bronze", 100, "tombola");
        ecran.ouvrirPaliers();
        LigneCompte *ligne = ecran.ligne(QStringLiteral("Bronze"));
        ASSERT_NE(ligne, nullptr);
        auto *suppression = EcranReferentiels::controle<QToolButton>(ligne, "supprimer");
        EXPECT_EQ(suppression != nullptr, c.suppression);
        if (suppression) {
            EXPECT_EQ(suppression->toolTip(), QStringLiteral("Supprimer"));
        }
        EcranReferentiels::cliquer(ligne);
        // With the edit right this waits for the form to become visible. Otherwise the condition
        // holds as long as no visible form exists, which also covers a dialog that was never
        // created.
        ASSERT_TRUE(attendreQue([&] {
            QDialog *ouvert = ecran.fenetre.findChild<QDialog *>(QStringLiteral("dialoguePalier"));
            return (ouvert != nullptr && ouvert->isVisible()) == c.modification;
        }, "le formulaire du palier"));
        QDialog *formulaire = ecran.fenetre.findChild<QDialog *>(QStringLiteral("dialoguePalier"));
        EXPECT_EQ(formulaire != nullptr && formulaire->isVisible(), c.modification);
    }
}

// Fills the creation form the same way in each case, then checks the whole chain: message, queued
// payload and stored row. A refusal must leave neither an operation nor a tier.
TEST(PaliersFidelite, LeFormulaireDUnNouveauPalierEnregistreCeQuiEstSaisi)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        QString seuil;
        // Always typed in the percentage field, even when the case is about an amount: the form
        // carries the text over when the type changes.
        QString valeur;
        // The product picked when the type offers one.
        const char *produit;
        // No payload means that the save is refused, and the checks on the snack colour and the
        // counts derive from that. Key order matters, because ordered_json compares its fields in
        // sequence.
        std::optional<Json> payload;
        // In storage units: 12.5 in the payload is 1250 here, and 0.125 is rounded to 0.13, hence
        // 13.
        std::optional<qint64> stockee;
        QString snack;
    };
    const QString enregistre = QStringLiteral("Palier enregistré");
    // Blank and unreadable differ: a blank percentage is accepted and stored as null, while "dix",
    // "inf" or "10,5" in a currency without decimals are refused with the message for negative
    // values. 1e300 is a readable number, so it meets the limit of 100 instead. An unreadable
    // threshold gets the same answer as 0, and spaces around " 100 " are ignored.
    const Cas cas[] = {
        {"un pourcentage a virgule", "Réduction en pourcentage", QStringLiteral(" 100 "), QStringLiteral("12,5"), nullptr,
         Json{{"uuid", "?"}, {"libelle", "Bronze"}, {"seuil_points", 100}, {"type_recompense", "reduction_pourcentage"},
              {"valeur", 12.5}, {"produit_offert_uuid", nullptr}},
         1250, enregistre},
        {"un pourcentage a point arrondi", "Réduction en pourcentage", QStringLiteral("100"), QStringLiteral("0.125"),
         nullptr,
         Json{{"uuid", "?"}, {"libelle", "Bronze"}, {"seuil_points", 100}, {"type_recompense", "reduction_pourcentage"},
              {"valeur", 0.13}, {"produit_offert_uuid", nullptr}},
         13, enregistre},
        {"un pourcentage laisse vide", "Réduction en pourcentage", QStringLiteral("100"), QStringLiteral("  "), nullptr,
         Json{{"uuid", "?"}, {"libelle", "Bronze"}, {"seuil_points", 100}, {"type_recompense", "reduction_pourcentage"},
              {"valeur", nullptr}, {"produit_offert_uuid", nullptr}},
         std::nullopt, enregistre},
        {"des lettres pour le pourcentage", "Réduction en pourcentage", QStringLiteral("100"), QStringLiteral("dix"),
         nullptr, std::nullopt, std::nullopt, QStringLiteral("La valeur ne peut pas être négative.")},
        {"un pourcentage infini", "Réduction en pourcentage", QStringLiteral("100"), QStringLiteral("inf"), nullptr,
         std::nullopt, std::nullopt, QStringLiteral("La valeur ne peut pas être négative.")},
        {"un pourcentage hors de toute mesure", "Réduction en pourcentage", QStringLiteral("100"),
         QStringLiteral("1e300"), nullptr, std::nullopt, std::nullopt,
         QStringLiteral("Un pourcentage ne peut pas dépasser 100.")},
        {"un montant groupe par milliers", "Réduction d'un montant", QStringLiteral("100"), QStringLiteral("1 500"),
         nullptr,
         Json{{"uuid", "?"}, {"libelle", "Bronze"}, {"seuil_points", 100}, {"type_recompense", "reduction_fixe"},
              {"valeur", 1500.0}, {"produit_offert_uuid", nullptr}},
         1500, enregistre},
        {"un montant a decimales en francs", "Réduction d'un montant", QStringLiteral("100"), QStringLiteral("10,5"),
         nullptr, std::nullopt, std::nullopt, QStringLiteral("La valeur ne peut pas être négative.")},
        {"un seuil illisible", "Tombola", QStringLiteral("cent"), QString(), nullptr, std::nullopt, std::nullopt,
         QStringLiteral("Le seuil de points doit être au moins 1.")},
        {"un seuil nul", "Tombola", QStringLiteral("0"), QString(), nullptr, std::nullopt, std::nullopt,
         QStringLiteral("Le seuil de points doit être au moins 1.")},
        // The value typed for another type is not sent.
        {"une tombola", "Tombola", QStringLiteral("100"), QStringLiteral("5"), nullptr,
         Json{{"uuid", "?"}, {"libelle", "Bronze"}, {"seuil_points", 100}, {"type_recompense", "tombola"},
              {"valeur", nullptr}, {"produit_offert_uuid", nullptr}},
         std::nullopt, enregistre},
        {"un produit offert", "Produit offert", QStringLiteral("100"), QStringLiteral("5"), "Savon",
         Json{{"uuid", "?"}, {"libelle", "Bronze"}, {"seuil_points", 100}, {"type_recompense", "produit_offert"},
              {"valeur", nullptr}, {"produit_offert_uuid", "p-savon"}},
         std::nullopt, enregistre},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaliers ecran;
        // Must precede the opening for the form to offer it; the other cases simply leave it
        // unused.
        ecran.produit("p-savon", "Savon");
        ecran.ouvrirPaliers();
        QDialog *dialogue = ecran.nouveau();
        ASSERT_NE(dialogue, nullptr);
        // The leading spaces must be gone from the payload, which expects "Bronze".
        EcranReferentiels::saisir(dialogue, "libelle", QStringLiteral("  Bronze"));
        EcranReferentiels::saisir(dialogue, "seuil", c.seuil);
        // Typed before the type is chosen, while the percentage field is the one showing in a new
        // form.
        EcranReferentiels::saisir(dialogue, "pourcentage", c.valeur);
        EcranFidelite::choisir(dialogue, "recompense", QString::fromUtf8(c.type));
        // Comes after the type, because the product list shows only for an offered product.
        if (c.produit)
            EcranFidelite::choisir(dialogue, "produitOffert", QString::fromUtf8(c.produit));
        EcranReferentiels::presser(dialogue, "enregistrer");

        EXPECT_EQ(ecran.texteSnack(), c.snack);
        // The snack is red exactly when the case expects a refusal.
        EXPECT_EQ(ecran.snackRouge(), !c.payload.has_value());
        const auto operations = ecran.operations();
        ASSERT_EQ(operations.size(), c.payload ? 1u : 0u);
        ASSERT_EQ(ecran.paliers().size(), c.payload ? 1u : 0u);
        if (!c.payload)
            continue;
        const PalierFideliteLocal palier = ecran.paliers().front();
        // The identifier is generated at creation, so it is copied from the stored row. Assigning
        // to the existing key keeps it in first place, which the ordered comparison needs.
        Json attendu = *c.payload;
        attendu["uuid"] = palier.uuid().toStdString();
        EXPECT_EQ(operations[0].type(), QStringLiteral("palier.creer"));
        EXPECT_EQ(ecran.payload(operations[0]), attendu);
        EXPECT_EQ(palier.valeur(), c.stockee);
        // The creation form has no active switch; a new tier starts as "ac".
        EXPECT_EQ(palier.statut(), QStringLiteral("ac"));
    }
}

// Checks the labels and lists of an empty form, then goes through the types to see which field
// each one shows and that the typed value survives.
TEST(PaliersFidelite, LeFormulaireSAdapteAuTypeEtGardeLaValeurSaisie)
{
    EcranPaliers ecran;
    ecran.produit("p-riz", "Riz");
    // Not active, so it must be missing from the products offered below.
    ecran.produit("p-ancien", "Ancien produit", "de");
    ecran.produit("p-savon", "Savon");
    ecran.ouvrirPaliers();
    QDialog *dialogue = ecran.nouveau();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Nouveau palier"));
    EXPECT_EQ(EcranPaliers::etiquette(dialogue, "libelle"), QStringLiteral("Libellé *"));
    EXPECT_EQ(EcranPaliers::etiquette(dialogue, "seuil"), QStringLiteral("Seuil de points *"));
    EXPECT_EQ(EcranPaliers::etiquette(dialogue, "recompense"), QStringLiteral("Récompense"));
    EXPECT_EQ(EcranPaliers::etiquette(dialogue, "pourcentage"), QStringLiteral("Pourcentage"));
    // The label carries the base currency, here the default one.
    EXPECT_EQ(EcranPaliers::etiquette(dialogue, "montant"), QStringLiteral("Montant (F CFA)"));
    EXPECT_EQ(EcranPaliers::etiquette(dialogue, "produitOffert"), QStringLiteral("Produit offert"));
    // The switch exists only when editing an existing tier.
    EXPECT_EQ(dialogue->findChild<Interrupteur *>(QStringLiteral("actif")), nullptr);

    QComboBox *types = EcranFidelite::liste(dialogue, "recompense");
    QStringList libelles;
    for (int i = 0; i < types->count(); ++i)
        libelles.append(types->itemText(i));
    // The order counts too: the test on existing tiers refers to these types by index, 0 for the
    // percentage and 1 for the amount.
    EXPECT_EQ(libelles, QStringList({QStringLiteral("Réduction en pourcentage"), QStringLiteral("Réduction d'un montant"),
                                     QStringLiteral("Tombola"), QStringLiteral("Produit offert")}));
    EXPECT_EQ(types->currentText(), QStringLiteral("Réduction en pourcentage"));

    QComboBox *produits = EcranFidelite::liste(dialogue, "produitOffert");
    QStringList offerts;
    for (int i = 0; i < produits->count(); ++i)
        offerts.append(produits->itemText(i));
    // "Aucun" comes first, so a product can be left out or taken away.
    EXPECT_EQ(offerts, QStringList({QStringLiteral("Aucun"), QStringLiteral("Riz"), QStringLiteral("Savon")}));

    // What the form must show once the type is chosen; at most one of the three fields is visible.
    struct Etape
    {
        const char *type;
        bool pourcentage;
        bool montant;
        bool produit;
    };
    // Typed once, before the loop: each step then checks that the change of type has not lost it.
    EcranReferentiels::saisir(dialogue, "pourcentage", QStringLiteral("15"));
    // Starts by leaving the default type and ends by returning to it, so the value travels to the
    // amount field and back, passing through two types that show no value.
    for (const Etape &etape : {Etape{"Réduction d'un montant", false, true, false},
                               Etape{"Produit offert", false, false, true}, Etape{"Tombola", false, false, false},
                               Etape{"Réduction en pourcentage", true, false, false}}) {
        SCOPED_TRACE(etape.type);
        EcranFidelite::choisir(dialogue, "recompense", QString::fromUtf8(etape.type));
        EXPECT_EQ(EcranPaliers::montre(dialogue, "pourcentage"), etape.pourcentage);
        EXPECT_EQ(EcranPaliers::montre(dialogue, "montant"), etape.montant);
        EXPECT_EQ(EcranPaliers::montre(dialogue, "produitOffert"), etape.produit);
        // For a tombola or an offered product the percentage field is hidden but still holds 15,
        // and that is where it is read.
        EXPECT_EQ(EcranReferentiels::champ(dialogue, etape.montant ? "montant" : "pourcentage"), QStringLiteral("15"));
    }
}

// Opens the form on a stored tier and compares each field with the row, including a missing value
// and an unknown reward type.
TEST(PaliersFidelite, LeFormulaireDUnPalierExistantPartDeSesValeurs)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        std::optional<qint64> valeur;
        const char *statut;
        // The value field shown for the type.
        const char *champ;
        // Zero decimals are dropped: 1000 hundredths read "10" and 1250 read "12,5". The amount
        // 25000 gets its thousands separator, and no value leaves the field empty rather than at
        // 0.
        QString valeurAffichee;
        // Index in the reward list; -1 is a combo box without a selection, used for a type the
        // list does not have.
        int typeChoisi;
    };
    // For the unknown type the stored 300 appears as "300" and not as "3", since the scale of a
    // percentage is not applied to it.
    const Cas cas[] = {
        {"pourcentage a virgule", "reduction_pourcentage", 1250, "ac", "pourcentage", QStringLiteral("12,5"), 0},
        {"pourcentage entier", "reduction_pourcentage", 1000, "ac", "pourcentage", QStringLiteral("10"), 0},
        {"montant", "reduction_fixe", 25000, "de", "montant", QStringLiteral("25") + espace + QStringLiteral("000"), 1},
        {"sans valeur", "reduction_fixe", std::nullopt, "ac", "montant", QString(), 1},
        // Shown as none: it is what would be sent.
        {"type inconnu", "bon_voyage", 300, "ac", "pourcentage", QStringLiteral("300"), -1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaliers ecran;
        ecran.palier("p-1", "Bronze", 120, c.type, c.valeur, c.statut);
        ecran.ouvrirPaliers();
        QDialog *dialogue = ecran.modifier(QStringLiteral("Bronze"));
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
                  QStringLiteral("Modifier le palier"));
        EXPECT_EQ(EcranReferentiels::champ(dialogue, "libelle"), QStringLiteral("Bronze"));
        EXPECT_EQ(EcranReferentiels::champ(dialogue, "seuil"), QStringLiteral("120"));
        EXPECT_EQ(EcranReferentiels::champ(dialogue, c.champ), c.valeurAffichee);
        EXPECT_EQ(EcranFidelite::liste(dialogue, "recompense")->currentIndex(), c.typeChoisi);
        auto *bascule = dialogue->findChild<Interrupteur *>(QStringLiteral("actif"));
        ASSERT_NE(bascule, nullptr);
        EXPECT_EQ(bascule->isChecked(), QLatin1String(c.statut) == QLatin1String("ac"));
        // Closes the form before the screen is destroyed at the end of the iteration.
        EcranReferentiels::presser(dialogue, "annuler");
    }
}

// Applies one gesture to the same tier in each case and expects only the touched fields in the
// payload, or no operation when nothing was touched.
TEST(PaliersFidelite, ModifierUnPalierEnvoieCeQuiAChange)
{
    struct Cas
    {
        const char *nom;
        // The gesture made in the form between opening and saving.
        std::function<void(QDialog *)> saisir;
        // Content of "champs" in the payload; empty when no operation may be queued.
        std::optional<Json> champs;
        // The product the stored tier must hold afterwards, which shows whether an untouched list
        // preserved it.
        std::optional<QString> produit;
    };
    // Choosing "Aucun" clears the product although the list already displayed it, so an explicit
    // choice differs from leaving the list alone. Moving to a tombola sends the type, value and
    // product together, even though the value was already null.
    const std::vector<Cas> cas = {
        {"rien de change", [](QDialog *) {}, std::nullopt, QStringLiteral("p-ancien")},
        // The offered product is no longer active: "Aucun" shows, the product stays.
        {"le libelle seul", [](QDialog *d) { EcranReferentiels::saisir(d, "libelle", QStringLiteral("Cadeau Or")); },
         Json{{"libelle", "Cadeau Or"}}, QStringLiteral("p-ancien")},
        {"passe en tombola",
         [](QDialog *d) { EcranFidelite::choisir(d, "recompense", QStringLiteral("Tombola")); },
         Json{{"type_recompense", "tombola"}, {"valeur", nullptr}, {"produit_offert_uuid", nullptr}}, std::nullopt},
        {"un autre produit",
         [](QDialog *d) { EcranFidelite::choisir(d, "produitOffert", QStringLiteral("Savon")); },
         Json{{"produit_offert_uuid", "p-savon"}}, QStringLiteral("p-savon")},
        {"aucun produit", [](QDialog *d) { EcranFidelite::choisir(d, "produitOffert", QStringLiteral("Aucun")); },
         Json{{"produit_offert_uuid", nullptr}}, std::nullopt},
        {"mis hors service",
         [](QDialog *d) { EcranReferentiels::cliquer(d->findChild<Interrupteur *>(QStringLiteral("actif"))); },
         Json{{"statut", "de"}}, QStringLiteral("p-ancien")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaliers ecran;
        ecran.produit("p-ancien", "Ancien produit", "de");
        ecran.produit("p-savon", "Savon");
        ecran.palier("p-1", "Cadeau", 500, "produit_offert", std::nullopt, "ac", QStringLiteral("p-ancien"));
        ecran.ouvrirPaliers();
        QDialog *dialogue = ecran.modifier(QStringLiteral("Cadeau"));
        ASSERT_NE(dialogue, nullptr);
        // The tier refers to p-ancien, which is inactive and so not listed; the form shows no
        // product without that counting as a change.
        EXPECT_EQ(EcranFidelite::liste(dialogue, "produitOffert")->currentText(), QStringLiteral("Aucun"));
        c.saisir(dialogue);
        EcranReferentiels::presser(dialogue, "enregistrer");

        // The same message is expected when nothing changed and nothing was queued.
        EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Palier enregistré"));
        const auto operations = ecran.operations();
        ASSERT_EQ(operations.size(), c.champs ? 1u : 0u);
        if (c.champs) {
            EXPECT_EQ(operations[0].type(), QStringLiteral("palier.modifier"));
            // The extra parentheses keep the macro from taking the commas inside the braces as
            // argument separators.
            EXPECT_EQ(ecran.payload(operations[0]), (Json{{"uuid", "p-1"}, {"champs", *c.champs}}));
        }
        EXPECT_EQ(ecran.lire("p-1").produitOffertUuid(), c.produit);
    }
}

// Leaves the form by both routes, the button and the Escape key, after a change has been typed.
TEST(PaliersFidelite, AnnulerOuFermerLeFormulaireNEnregistreRien)
{
    for (const bool echap : {false, true}) {
        SCOPED_TRACE(echap ? "echap" : "annuler");
        EcranPaliers ecran;
        ecran.palier("p-1", "Bronze", 100, "tombola");
        ecran.ouvrirPaliers();
        QDialog *dialogue = ecran.modifier(QStringLiteral("Bronze"));
        ASSERT_NE(dialogue, nullptr);
        EcranReferentiels::saisir(dialogue, "libelle", QStringLiteral("Argent"));
        if (echap) {
            QTest::keyClick(dialogue, Qt::Key_Escape);
            // The key may take effect after the event loop has run, so the checks wait until the
            // dialog is hidden.
            BancSession::attendreQue([&] { return !dialogue->isVisible(); });
        } else {
            EcranReferentiels::presser(dialogue, "annuler");
        }
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_EQ(ecran.lire("p-1").libelle(), QStringLiteral("Bronze"));
        // Giving up is silent: neither success nor error is announced.
        EXPECT_TRUE(ecran.texteSnack().isEmpty());
    }
}

// Runs the deletion with both answers; the reward already earned from the tier must remain either
// way.
TEST(PaliersFidelite, SupprimerDemandeConfirmationEtGardeLesRecompenses)
{
    for (const bool confirme : {false, true}) {
        SCOPED_TRACE(confirme ? "confirme" : "annule");
        EcranPaliers ecran;
        ecran.palier("p-1", "Bronze", 100, "tombola");
        ecran.client("c-1", "Awa", QStringLiteral("AB12"));
        // Linked to p-1, so a deletion that cascaded to rewards would be caught by the last check.
        ecran.recompense("r-1", "c-1", "p-1", "disponible", "2026-03-01");
        ecran.ouvrirPaliers();
        EcranReferentiels::cliquer(EcranReferentiels::controle<QToolButton>(ecran.ligne(QStringLiteral("Bronze")),
                                                                            "supprimer"));
        QDialog *confirmation = ecran.dialogue("confirmation");
        ASSERT_NE(confirmation, nullptr);
        EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
                  QStringLiteral("Supprimer le palier ?"));
        EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
                  QStringLiteral("Les récompenses déjà obtenues sont conservées."));
        ecran.repondre(confirme);
        // After a yes, waits for the tier to disappear. After a no the condition is already met,
        // since the tier is still there.
        BancSession::attendreQue([&] { return ecran.paliers().empty() == confirme; });

        EXPECT_EQ(ecran.paliers().empty(), confirme);
        const auto operations = ecran.operations();
        ASSERT_EQ(operations.size(), confirme ? 1u : 0u);
        if (confirme) {
            EXPECT_EQ(operations[0].type(), QStringLiteral("palier.supprimer"));
            EXPECT_EQ(ecran.payload(operations[0]), (Json{{"uuid", "p-1"}}));
            EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Palier supprimé"));
            // The deleted tier was the only one, so the page must return to its empty text.
            EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.trouver<QLabel>(QStringLiteral("ecranVide")); }));
        }
        // Checked after a refusal as well as after a deletion: one reward in both cases.
        EXPECT_EQ(ecran.db().selectionner(ecran.db().clientRecompensesLocales()).size(), 1u);
    }
}

} // namespace
