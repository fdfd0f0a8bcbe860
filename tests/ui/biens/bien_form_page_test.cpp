/*
 * Fills the property form as a user would, then compares what it shows, what it queues and what it
 * stores. Opened without a uuid, the form creates a property (bien.creer, empty fields sent as
 * null); opened with one, it edits that row (bien.modifier, with just the changed fields). A
 * successful save closes the page and shows a snack message, while a refused field keeps it open
 * with the error under that field.
 */
#include "tests/ui/biens/ecran_biens.h"

#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/bien_form_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct EcranForm : EcranBiens
{
    using EcranBiens::EcranBiens;

    void ouvrir(std::optional<QString> uuid = std::nullopt)
    {
        empiler(new BienFormPage(banc.controleur(), std::move(uuid)));
    }
    QString valeur(const char *nom) const { return champ(nom)->champ()->text(); }
    // The name is that of the block around the list. Null when the block is missing, which is how
    // a test sees that no owner list is offered.
    QComboBox *liste(const char *nom) const
    {
        QWidget *bloc = trouver<QWidget>(QString::fromUtf8(nom));
        return bloc ? bloc->findChild<QComboBox *>() : nullptr;
    }
    void enregistrer() { cliquer(trouver<QPushButton>(QStringLiteral("enregistrer"))); }
    // Looks at the top page only: a form lying under another page counts as closed.
    bool ouvert() const { return dynamic_cast<BienFormPage *>(sommet()) != nullptr; }
};

} // namespace

TEST(BienFormPage, unNouveauBienSEnregistreAvecSesMontantsEtSaSurface)
{
    EcranForm ecran;
    // Added with Zadi first, so that Adou at index 1 shows the list does not keep the order of
    // entry.
    ecran.proprietaire("pr-2", "Zadi");
    ecran.proprietaire("pr-1", "Adou");
    // Set before opening, as the price label carries the currency sign. The euro also has two
    // decimals, which lets 1 250,5 through below; XOF would refuse it.
    ecran.baseEn("EUR");
    ecran.ouvrir();
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Nouveau bien"));
    EXPECT_EQ(ecran.champ("prix")->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(), QStringLiteral("Prix de vente (€)"));
    // No switch for a new property: it starts available.
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("disponible")), nullptr);
    QComboBox *proprietaires = ecran.liste("proprietaire");
    ASSERT_NE(proprietaires, nullptr);
    EXPECT_EQ(proprietaires->itemText(0), QStringLiteral("Aucun (bien de la société)"));
    EXPECT_EQ(proprietaires->itemText(1), QStringLiteral("Adou"));
    EXPECT_EQ(ecran.liste("type")->count(), 10);
    EXPECT_EQ(ecran.liste("type")->currentData().toString(), QStringLiteral("autre"));

    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("  Villa Cocody "));
    ecran.liste("type")->setCurrentIndex(ecran.liste("type")->findData(QStringLiteral("villa")));
    // Index 2 is Zadi: 0 is no owner and 1 is Adou. The payload must then carry pr-2.
    proprietaires->setCurrentIndex(2);
    EcranBiens::remplacer(ecran.champ("ville"), QStringLiteral("Abidjan"));
    // The comma is a decimal mark: 12,5 leaves as 12.5 m² and is stored in the local row as 1250
    // hundredths.
    EcranBiens::remplacer(ecran.champ("surface"), QStringLiteral("12,5"));
    // Letters in the rooms give no rooms, without a word.
    EcranBiens::remplacer(ecran.champ("pieces"), QStringLiteral("cinq"));
    // A typed space between thousands is accepted: 1 250,5 leaves as 1250.5, in units of the
    // currency and not in cents.
    EcranBiens::remplacer(ecran.champ("prix"), QStringLiteral("1 250,5"));
    ecran.enregistrer();

    EXPECT_TRUE(attendreQue([&] { return !ecran.ouvert(); }, "le formulaire fermé"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Bien enregistré."));
    const auto envois = ecran.envois();
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].first, QStringLiteral("bien.creer"));
    // Reading a missing key of a const json is not allowed, so the null checks below need the
    // empty fields to be in the payload as null, not left out.
    const auto payload = nlohmann::ordered_json::parse(envois[0].second);
    EXPECT_EQ(payload["nom"], "Villa Cocody");
    EXPECT_EQ(payload["type_bien"], "villa");
    EXPECT_EQ(payload["adresse"], nullptr);
    EXPECT_EQ(payload["surface_m2"], 12.5);
    EXPECT_EQ(payload["nombre_pieces"], nullptr);
    EXPECT_EQ(payload["prix_vente"], 1250.5);
    EXPECT_EQ(payload["loyer_mensuel"], nullptr);
    EXPECT_EQ(payload["proprietaire_uuid"], "pr-2");
    ASSERT_EQ(ecran.biens().size(), 1u);
    EXPECT_EQ(ecran.biens()[0].surfaceCentiemes(), 1250);
}

TEST(BienFormPage, uneSaisieIlisibleEstRefuseeSansRienEnvoyer)
{
    struct Cas
    {
        const char *nom;
        const char *champ;
        const char *texte;
    };
    // inf and nan are words a number parser may accept, hence their own cases.
    const Cas cas[] = {
        {"lettres dans la surface", "surface", "douze"},
        {"surface négative", "surface", "-3"},
        {"surface infinie", "surface", "inf"},
        {"surface nan", "surface", "nan"},
        // XOF has no decimals.
        {"prix avec des décimales", "prix", "100,5"},
        {"loyer signé", "loyer", "-100"},
    };
    EcranForm ecran;
    ecran.ouvrir();
    // A valid name first, so that a refusal comes from the field under test.
    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("Villa"));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranBiens::remplacer(ecran.champ(c.champ), QString::fromUtf8(c.texte));
        ecran.enregistrer();
        EXPECT_TRUE(attendreQue([&] { return ecran.champ(c.champ)->erreur().has_value(); }, "le refus"));
        EXPECT_TRUE(ecran.envois().empty());
        EXPECT_TRUE(ecran.ouvert());
        // What was typed stays.
        EXPECT_EQ(ecran.valeur(c.champ), QString::fromUtf8(c.texte));
        // Emptied before the next case, otherwise a bad surface would still be in the form while
        // the price is tested.
        EcranBiens::remplacer(ecran.champ(c.champ), QString());
    }
    // A missing name is refused under it, the form kept open.
    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("   "));
    ecran.enregistrer();
    EXPECT_EQ(ecran.champ("nom")->erreur(), QStringLiteral("Le nom du bien est obligatoire."));
    EXPECT_TRUE(ecran.ouvert());
}

TEST(BienFormPage, unBienModifieSAfficheEnUnitesEtNEnvoieQueCeQuiChange)
{
    EcranForm ecran;
    ecran.bien("b-1", "Villa", {.typeBien = QStringLiteral("villa"), .ville = QStringLiteral("Abidjan"),
                                .surfaceCentiemes = 12000, .nombrePieces = 4, .prixVenteMineur = 150000,
                                .statut = QStringLiteral("disponible")});
    ecran.ouvrir(QStringLiteral("b-1"));
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Modifier le bien"));
    // 12000 hundredths come back as 120, without the idle decimal the detail page shows, and the
    // price has no spaces between thousands: both read as a user would type them.
    EXPECT_EQ(ecran.valeur("surface"), QStringLiteral("120"));
    EXPECT_EQ(ecran.valeur("pieces"), QStringLiteral("4"));
    EXPECT_EQ(ecran.valeur("prix"), QStringLiteral("150000"));
    EXPECT_EQ(ecran.valeur("loyer"), QString());
    EXPECT_EQ(ecran.liste("type")->currentData().toString(), QStringLiteral("villa"));
    // Without any owner, no owner list.
    EXPECT_EQ(ecran.liste("proprietaire"), nullptr);

    // Nothing changed: closed, nothing queued.
    ecran.enregistrer();
    EXPECT_TRUE(attendreQue([&] { return !ecran.ouvert(); }, "le formulaire fermé"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Bien enregistré."));
    EXPECT_TRUE(ecran.envois().empty());

    ecran.ouvrir(QStringLiteral("b-1"));
    // The property starts available, so one click on the switch turns its status to indisponible.
    EcranReferentiels::cliquer(ecran.trouver<QWidget>(QStringLiteral("disponible")));
    EcranBiens::remplacer(ecran.champ("ville"), QStringLiteral("Bouaké"));
    ecran.enregistrer();
    EXPECT_TRUE(attendreQue([&] { return !ecran.ouvert(); }, "le formulaire fermé"));
    // Compared as raw text, so the order of the keys counts: town before status, although the
    // status was changed first.
    EXPECT_EQ(ecran.envois(), (std::vector<std::pair<QString, std::string>>{
                                  {QStringLiteral("bien.modifier"),
                                   R"({"uuid":"b-1","champs":{"ville":"Bouaké","statut":"indisponible"}})"}}));
}

TEST(BienFormPage, unBienLoueGardeSonStatutSansInterrupteur)
{
    EcranForm ecran;
    // With no switch to read, saving must leave the status out of the changed fields rather than
    // reset it.
    ecran.bien("b-1", "Villa", {.statut = QStringLiteral("loue")});
    ecran.ouvrir(QStringLiteral("b-1"));
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("disponible")), nullptr);
    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("Villa louée"));
    ecran.enregistrer();
    EXPECT_TRUE(attendreQue([&] { return !ecran.ouvert(); }, "le formulaire fermé"));
    EXPECT_EQ(ecran.envois(), (std::vector<std::pair<QString, std::string>>{
                                  {QStringLiteral("bien.modifier"), R"({"uuid":"b-1","champs":{"nom":"Villa louée"}})"}}));
}

// A property deleted meanwhile is not offered as a new one.
TEST(BienFormPage, unBienDisparuLeDitAuLieuDeProposerUnNouveau)
{
    EcranForm ecran;
    ecran.ouvrir(QStringLiteral("disparu"));
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Bien introuvable."));
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("enregistrer")), nullptr);

    // Gone between the reading and the saving: the service says so.
    ecran.bien("b-1", "Villa", {});
    ecran.ouvrir(QStringLiteral("b-1"));
    // The form is already loaded when the row goes, so the save button is there and the refusal
    // comes at saving.
    ecran.db().supprimer(ecran.db().biensLocaux(), ecran.db().biensLocaux().uuid().egal(QStringLiteral("b-1")));
    ecran.enregistrer();
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Bien introuvable."); }, "le refus"));
    EXPECT_TRUE(ecran.biens().empty());
    EXPECT_TRUE(ecran.envois().empty());
}
