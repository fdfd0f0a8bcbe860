/*
 * Drives the company identity page with simulated clicks and keystrokes, over a local database, a
 * navigator and a fake image chooser. PageSociete prepares the company's row first; ouvrir then
 * pushes a SocietePage and waits for its form, so a test calls it before using the field and
 * button helpers. Typing and logo choices show in the preview at once, while a save is judged by
 * its traces: the local row, the queued operations with their JSON payload, the snack, and whether
 * the page closed. A save that changes nothing must queue nothing, and a refused one must keep the
 * page and what was typed.
 */
#include "gestion/droits.h"
#include "tests/ui/gestion/ecran_gestion.h"
#include "tests/support/attendre_que.h"
#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/image_essai.h"
#include "tests/support/impression.h"
#include "socle/base/langue.h"
#include "socle/widgets/navigateur.h"
#include "ui/societe/societe_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

const QString succes = QStringLiteral("Identité enregistrée : elle apparaît sur tous vos documents.");
const QString tropLourde = QStringLiteral("Image trop lourde (300 Ko maximum). Choisissez-en une plus petite.");

// The image the user would pick, and what the page asked for.
class ChoixImageEssai : public ChoixImage
{
public:
    // Answers at once with image, which stays set for later calls. Left at nullopt, it plays the
    // user who leaves the picker without choosing.
    std::optional<QByteArray> choisir(Source source) override
    {
        demandes.push_back(source);
        return image;
    }

    std::optional<QByteArray> image;
    std::vector<Source> demandes;
};

// Starting values of the row, where nullopt stands for a column without a value. A test overrides
// just what it needs, as in {.logo = std::nullopt}; designated initialisers must follow the order
// of declaration, so telephone comes before logo.
struct Societe
{
    std::optional<QString> adresse = QStringLiteral("Rue 12, Abidjan");
    std::optional<QString> telephone = QStringLiteral("0102030405");
    std::optional<QString> email = QStringLiteral("contact@awa.ci");
    std::optional<QString> piedTicket = QStringLiteral("Merci");
    // The column holds Base64 text, the same form the page writes when it saves a chosen logo.
    std::optional<QString> logo = QString::fromLatin1(imagePng(40, 20).toBase64());
};

// The identity page above a first route, over the signed-in company's row.
struct PageSociete
{
    explicit PageSociete(const QStringList &droits = {droits::societe_edit}, Societe societe = {})
        : ecran(droits)
    {
        AppDatabase &db = ecran.db();
        code = db.premier(db.societesLocales()).value().code();
        // The row is changed before any page exists, because a page takes its fields from the row
        // while it loads.
        db.mettreAJour(db.societesLocales(),
                       SocietesLocalesCompanion{.adresse = societe.adresse,
                                                .telephone = societe.telephone,
                                                .email = societe.email,
                                                .piedTicket = societe.piedTicket,
                                                .logoBase64 = societe.logo},
                       db.societesLocales().code().egal(code));
        // A plain widget serves as the first route, so that closing the identity page has
        // somewhere to return to and fermee can see another widget on top.
        ecran.afficher(new QWidget);
    }

    // Can be called again after the page has closed: page and images then point to the new pair,
    // and the old pointers are gone. It returns void because ASSERT_TRUE requires that of the
    // function it stands in.
    void ouvrir()
    {
        auto choix = std::make_unique<ChoixImageEssai>();
        // Taken before the move, since choix gives up the object on the next line. The pointer is
        // a plain view: the chooser belongs to the page from then on.
        images = choix.get();
        page = new SocietePage(ecran.banc.controleur(), std::move(choix));
        ecran.navigateur->empiler(page);
        // The form does not exist until loading has finished, hence the null check inside the
        // wait. Visibility is asked relative to the page, so it does not depend on the windows
        // above it.
        ASSERT_TRUE(BancSession::attendreQue([this] {
            auto *formulaire = page->findChild<QWidget *>(QStringLiteral("formulaire"));
            return formulaire && formulaire->isVisibleTo(page);
        }));
        ASSERT_TRUE(attendreCliquable(page->findChild<QWidget *>(QStringLiteral("formulaire"))));
    }

    // Object names sit on the ChampTexte wrapper, not on the line edit inside it, so the lookup
    // goes through the wrapper.
    QLineEdit *champ(const char *nom) const
    {
        return page->findChild<ChampTexte *>(QLatin1StringView(nom))->champ();
    }
    std::optional<QString> erreur(const char *nom) const
    {
        return page->findChild<ChampTexte *>(QLatin1StringView(nom))->erreur();
    }
    template<class T = QPushButton>
    T *bouton(const char *nom) const
    {
        return page->findChild<T *>(QLatin1StringView(nom));
    }
    // Looks the button up as QAbstractButton so that one helper serves both the QPushButtons and
    // the QToolButton that removes the logo.
    void cliquer(const char *nom) const { QTest::mouseClick(bouton<QAbstractButton>(nom), Qt::LeftButton); }
    // Clears first, then sends one key event per character, so the length limit and the live
    // preview react as they would to a user; setText would bypass the key handling. An empty texte
    // just empties the field.
    void taper(const char *nom, const QString &texte) const
    {
        champ(nom)->clear();
        QTest::keyClicks(champ(nom), texte);
    }
    QString texte(const char *nom) const { return page->findChild<QLabel *>(QLatin1StringView(nom))->text(); }
    QStringList coordonnees() const
    {
        QStringList textes;
        for (QLabel *ligne : page->findChildren<QLabel *>(QStringLiteral("coordonnee")))
            textes.append(ligne->text());
        return textes;
    }
    // Tests for existence, not visibility: a preview without a logo must have no label of that
    // name at all.
    bool logoMontre() const { return page->findChild<QLabel *>(QStringLiteral("logo")) != nullptr; }
    // False in two cases: the button was never built, as on the read-only page, or it exists but
    // is hidden because there is no logo to remove.
    bool retirerMontre() const
    {
        auto *retirer = bouton<QToolButton>("retirerLogo");
        return retirer && retirer->isVisibleTo(page);
    }
    // Compares addresses without touching the page, so it can still be asked once the navigator
    // has dropped it.
    bool fermee() const { return ecran.sommet() != page; }
    bool badge() const { return page->findChild<QWidget *>(QStringLiteral("pastilleAttente")) != nullptr; }
    // Reads the table again on each call, so the result reflects the latest save; keep a copy to
    // compare before and after.
    SocieteLocale ligne() { return ecran.db().premier(ecran.db().societesLocales()).value(); }

    EcranGestion ecran;
    QString code;
    SocietePage *page = nullptr;
    ChoixImageEssai *images = nullptr;
};

} // namespace

TEST(SocietePage, chargeeApresLaPremiereImageElleMontreLIdentiteEtSonApercu)
{
    PageSociete p;
    auto choix = std::make_unique<ChoixImageEssai>();
    // Inspected before the event loop has had a chance to finish the load, which is the one moment
    // when the progress indicator stands in for the form.
    auto *page = new SocietePage(p.ecran.banc.controleur(), std::move(choix));
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("progression")), nullptr);
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("formulaire")), nullptr);
    // This page was never pushed on the navigator and has no parent, so the test has to delete it.
    delete page;

    p.ouvrir();
    EXPECT_EQ(p.page->findChild<QWidget *>(QStringLiteral("progression")), nullptr);
    EXPECT_EQ(p.champ("nom")->text(), QStringLiteral("Boutique Awa"));
    EXPECT_EQ(p.champ("adresse")->text(), QStringLiteral("Rue 12, Abidjan"));
    EXPECT_EQ(p.champ("telephone")->text(), QStringLiteral("0102030405"));
    EXPECT_EQ(p.champ("email")->text(), QStringLiteral("contact@awa.ci"));
    EXPECT_EQ(p.champ("piedTicket")->text(), QStringLiteral("Merci"));
    EXPECT_EQ(p.texte("legendeApercu"), QStringLiteral("Aperçu en-tête des documents"));
    EXPECT_EQ(p.texte("nomIdentite"), QStringLiteral("Boutique Awa"));
    EXPECT_EQ(p.coordonnees(), QStringList({"Rue 12, Abidjan", "Tél : 0102030405", "contact@awa.ci"}));
    EXPECT_TRUE(p.logoMontre());
    EXPECT_TRUE(p.retirerMontre());
    EXPECT_EQ(p.bouton("logoGalerie")->text(), QStringLiteral("Choisir un logo"));
    EXPECT_EQ(p.bouton("logoPhoto")->text(), QStringLiteral("Photo"));
    EXPECT_EQ(p.bouton<QToolButton>("retirerLogo")->toolTip(), QStringLiteral("Retirer le logo"));
    EXPECT_EQ(p.bouton("enregistrer")->text(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(p.texte("aidePiedTicket"), QStringLiteral("Ex. : Merci et à bientôt !"));
    // "Merci" has 5 characters out of the 255 allowed.
    EXPECT_EQ(p.texte("compteurPiedTicket"), QStringLiteral("5/255"));
    EXPECT_EQ(p.page->findChild<QLabel *>(QStringLiteral("lectureSeule")), nullptr);
    EXPECT_FALSE(p.badge());
}

TEST(SocietePage, enregistrerSansRienChangerAfficheLeSuccesNeMetRienEnFileEtFermeLaPage)
{
    PageSociete p;
    p.ouvrir();
    // A full copy of the row: comparing it whole after the save catches a change in any column,
    // not just those on the form.
    const SocieteLocale avant = p.ligne();

    p.cliquer("enregistrer");

    ASSERT_NE(p.ecran.snack(), nullptr);
    EXPECT_EQ(p.ecran.snack()->text(), succes);
    EXPECT_TRUE(p.ecran.operations().empty());
    EXPECT_EQ(p.ligne(), avant);
    EXPECT_TRUE(p.fermee());
}

TEST(SocietePage, retirerLeLogoEnregistreEnvoieLeLogoANull)
{
    PageSociete p;
    p.ouvrir();

    p.cliquer("retirerLogo");
    EXPECT_FALSE(p.retirerMontre());
    EXPECT_FALSE(p.logoMontre());
    p.cliquer("enregistrer");

    const auto operations = p.ecran.operations();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations.front().type(), QStringLiteral("societe.modifier"));
    // The payload carries the changed field alone. An explicit null says the logo was erased,
    // which differs from leaving the key out. Comparing dumps makes key order count too, as
    // ordered_json keeps insertion order.
    EXPECT_EQ(p.ecran.payload(operations.front()).dump(), Json({{"champs", {{"logo", nullptr}}}}).dump());
    EXPECT_EQ(p.ligne().logoBase64(), std::nullopt);
    EXPECT_EQ(p.ecran.snack()->text(), succes);
    EXPECT_TRUE(p.fermee());
}

TEST(SocietePage, sansLogoEnChoisirUnPuisLeRetirerNeChangeRien)
{
    // What counts is the difference between the loaded row and the state at save time: no logo,
    // one chosen, then none again adds up to no change, so nothing is queued.
    PageSociete p({droits::societe_edit}, {.logo = std::nullopt});
    p.ouvrir();
    EXPECT_FALSE(p.retirerMontre());
    EXPECT_FALSE(p.logoMontre());

    p.images->image = imagePng(40, 20);
    p.cliquer("logoGalerie");
    EXPECT_TRUE(p.logoMontre());
    EXPECT_TRUE(p.retirerMontre());
    p.cliquer("retirerLogo");
    EXPECT_FALSE(p.logoMontre());
    p.cliquer("enregistrer");

    EXPECT_TRUE(p.ecran.operations().empty());
    EXPECT_EQ(p.ligne().logoBase64(), std::nullopt);
    EXPECT_TRUE(p.fermee());
}

TEST(SocietePage, unLogoChoisiEstEnregistreEnBase64)
{
    PageSociete p({droits::societe_edit}, {.logo = std::nullopt});
    p.ouvrir();
    // Zero bytes pad the PNG to exactly 300,000 bytes, the largest size accepted. The limit
    // applies to the raw bytes: in Base64 the same image takes 300,000 / 3 * 4 = 400,000
    // characters and is still saved.
    const QByteArray image = imagePng(40, 20) + QByteArray(300'000 - imagePng(40, 20).size(), '\0');

    p.images->image = image;
    p.cliquer("logoPhoto");
    p.cliquer("enregistrer");

    EXPECT_EQ(p.images->demandes, std::vector<ChoixImage::Source>({ChoixImage::Source::camera}));
    const auto operations = p.ecran.operations();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(p.ecran.payload(operations.front()).dump(),
              Json({{"champs", {{"logo", image.toBase64().toStdString()}}}}).dump());
    EXPECT_EQ(p.ligne().logoBase64(), QString::fromLatin1(image.toBase64()));
}

TEST(SocietePage, uneImageDePlusDe300KoEstRefuseeEtLeLogoNeChangePas)
{
    PageSociete p({droits::societe_edit}, {.logo = std::nullopt});
    p.ouvrir();

    // One byte over the limit. The image has to be turned down before it reaches the preview or
    // the form's state, so the save that follows finds nothing to queue.
    p.images->image = imagePng(40, 20) + QByteArray(300'001 - imagePng(40, 20).size(), '\0');
    p.cliquer("logoGalerie");

    ASSERT_NE(p.ecran.snack(), nullptr);
    EXPECT_EQ(p.ecran.snack()->text(), tropLourde);
    EXPECT_EQ(p.ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
    EXPECT_FALSE(p.logoMontre());
    EXPECT_FALSE(p.retirerMontre());
    p.cliquer("enregistrer");
    EXPECT_TRUE(p.ecran.operations().empty());
}

TEST(SocietePage, rienChoisiNeChangeRien)
{
    PageSociete p;
    p.ouvrir();

    p.cliquer("logoGalerie");

    // The image was left unset. The recorded request proves that the click did reach the chooser,
    // so the unchanged logo is not merely the result of a dead button.
    EXPECT_EQ(p.images->demandes, std::vector<ChoixImage::Source>({ChoixImage::Source::galerie}));
    EXPECT_TRUE(p.logoMontre());
    EXPECT_EQ(p.ecran.snack(), nullptr);
    p.cliquer("enregistrer");
    EXPECT_TRUE(p.ecran.operations().empty());
}

TEST(SocietePage, lesControlesDuFormulaireArretentLEnregistrement)
{
    struct Cas
    {
        const char *nom;
        QString nomSaisi;
        QString email;
        std::optional<QString> erreurNom;
        std::optional<QString> erreurEmail;
    };
    // Each case sets the name, the e-mail and the error expected under each, nullopt meaning none.
    // "  A  " is five characters long but one once trimmed, so it fails the minimum of two.
    const Cas cas[] = {
        {"nom vide", QString(), QStringLiteral("contact@awa.ci"), QStringLiteral("2 caractères minimum"), std::nullopt},
        {"un caractere entre des blancs", QStringLiteral("  A  "), QStringLiteral("contact@awa.ci"),
         QStringLiteral("2 caractères minimum"), std::nullopt},
        {"e-mail sans domaine", QStringLiteral("Awa Market"), QStringLiteral("awa@"), std::nullopt,
         QStringLiteral("E-mail invalide")},
        {"e-mail a blanc interieur", QStringLiteral("Awa Market"), QStringLiteral("awa kone@awa.ci"), std::nullopt,
         QStringLiteral("E-mail invalide")},
        {"les deux", QStringLiteral("A"), QStringLiteral("awa.ci"), QStringLiteral("2 caractères minimum"),
         QStringLiteral("E-mail invalide")},
    };
    PageSociete p;
    p.ouvrir();
    // One page serves all the cases, which works because a refused save leaves it open. Both
    // fields are retyped each time, so an error from the case before must also go away: the third
    // case has to clear the name error left by the second.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        p.taper("nom", c.nomSaisi);
        p.taper("email", c.email);
        p.cliquer("enregistrer");
        EXPECT_EQ(p.erreur("nom"), c.erreurNom);
        EXPECT_EQ(p.erreur("email"), c.erreurEmail);
        EXPECT_FALSE(p.fermee());
        EXPECT_TRUE(p.ecran.operations().empty());
        // Form errors belong under their fields; no snack may repeat them.
        EXPECT_EQ(p.ecran.snack(), nullptr);
    }
}

TEST(SocietePage, unEmailEntoureDeBlancsPasseEtEstEnregistreSansEux)
{
    PageSociete p;
    p.ouvrir();

    p.taper("email", QStringLiteral("  vente@awa.ci  "));
    // An emptied field is stored as no value, not as an empty string: nullopt in the row and null
    // in the payload.
    p.taper("adresse", QString());
    p.cliquer("enregistrer");

    EXPECT_TRUE(p.fermee());
    EXPECT_EQ(p.ligne().email(), QStringLiteral("vente@awa.ci"));
    EXPECT_EQ(p.ligne().adresse(), std::nullopt);
    const auto operations = p.ecran.operations();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(p.ecran.payload(operations.front()).dump(),
              Json({{"champs", {{"adresse", nullptr}, {"email", "vente@awa.ci"}}}}).dump());
}

TEST(SocietePage, unRefusDuServiceLaissePageEtValeurs)
{
    PageSociete p;
    p.ouvrir();
    // The rights go after the form was built with them, so the page still lets the user type and
    // save. The refusal therefore comes from the check made at save time; done before ouvrir, this
    // would test the read-only page instead.
    p.ecran.db().supprimerTout(p.ecran.db().droitsLocaux());

    p.taper("nom", QStringLiteral("Awa Market"));
    p.cliquer("enregistrer");

    ASSERT_NE(p.ecran.snack(), nullptr);
    EXPECT_EQ(p.ecran.snack()->text(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_FALSE(p.fermee());
    EXPECT_EQ(p.champ("nom")->text(), QStringLiteral("Awa Market"));
    EXPECT_TRUE(p.ecran.operations().empty());
}

TEST(SocietePage, sansLeDroitLIdentiteSeLitSansSeModifier)
{
    // Holds a right, but not the one for this page, so having some right is not enough to edit.
    PageSociete p({droits::products_famille_edit});
    p.ouvrir();

    for (const char *nom : {"nom", "adresse", "telephone", "email", "piedTicket"}) {
        SCOPED_TRACE(nom);
        EXPECT_FALSE(p.champ(nom)->isEnabled());
    }
    EXPECT_EQ(p.champ("nom")->text(), QStringLiteral("Boutique Awa"));
    EXPECT_EQ(p.texte("nomIdentite"), QStringLiteral("Boutique Awa"));
    EXPECT_TRUE(p.logoMontre());
    for (const char *nom : {"logoGalerie", "logoPhoto", "retirerLogo", "enregistrer"}) {
        SCOPED_TRACE(nom);
        // The buttons are not built at all, whereas the fields above stay and are merely disabled
        // so the values can be read.
        EXPECT_EQ(p.bouton<QAbstractButton>(nom), nullptr);
    }
    auto *note = p.page->findChild<QLabel *>(QStringLiteral("lectureSeule"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Seul un responsable avec le droit « Paramètres société » peut "
                                           "modifier ces informations."));
    note->ensurePolished();
    EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(0xFF6C757D));
}

TEST(SocietePage, enAnglaisLesLibellesSontTraduitsMaisPasLesControlesNiLeNomParDefaut)
{
    PageSociete p;
    // Set before ouvrir so that the page builds its labels in English.
    attendre(Langue::instance().definir(QStringLiteral("en"), p.ecran.banc.appareil.secrets));
    p.ouvrir();
    p.taper("nom", QString());
    // Saving an empty name brings up the field error and keeps the page open, so its labels can
    // still be read.
    p.cliquer("enregistrer");
    const QStringList textes = {p.texte("titre"), p.texte("legendeApercu"), p.bouton("logoGalerie")->text(),
                                p.bouton<QToolButton>("retirerLogo")->toolTip(), p.bouton("enregistrer")->text(),
                                p.texte("aidePiedTicket"), p.texte("nomIdentite"), *p.erreur("nom")};
    // The language is shared by the whole process, so French is restored before anything is
    // compared; later tests expect French labels.
    attendre(Langue::instance().definir(QStringLiteral("fr"), p.ecran.banc.appareil.secrets));

    EXPECT_EQ(textes, QStringList({"Company identity", "Document header preview", "Choose a logo", "Remove logo",
                                   "Save", "E.g. Thank you, see you soon!", "Nom de la société",
                                   "2 caractères minimum"}));
}

TEST(SocietePage, lApercuSuitLaSaisie)
{
    PageSociete p({droits::societe_edit}, {.telephone = std::nullopt, .logo = std::nullopt});
    p.ouvrir();
    EXPECT_EQ(p.coordonnees(), QStringList({"Rue 12, Abidjan", "contact@awa.ci"}));

    p.taper("nom", QString());
    EXPECT_EQ(p.texte("nomIdentite"), QStringLiteral("Nom de la société"));
    p.taper("nom", QStringLiteral("  Awa Market "));
    EXPECT_EQ(p.texte("nomIdentite"), QStringLiteral("Awa Market"));
    p.taper("telephone", QStringLiteral(" 0708 "));
    p.taper("adresse", QStringLiteral("   "));
    // A field of blanks gives no line, and the phone takes its fixed place ahead of the e-mail
    // although it was typed later.
    EXPECT_EQ(p.coordonnees(), QStringList({"Tél : 0708", "contact@awa.ci"}));
    p.taper("email", QStringLiteral("vente@awa.ci"));
    EXPECT_EQ(p.coordonnees(), QStringList({"Tél : 0708", "vente@awa.ci"}));

    // Of 260 keystrokes the field keeps the first 255. The receipt footer has no place in the
    // preview, so the contact lines stay as they were.
    p.taper("piedTicket", QString(260, u'x'));
    EXPECT_EQ(p.champ("piedTicket")->text(), QString(255, u'x'));
    EXPECT_EQ(p.texte("compteurPiedTicket"), QStringLiteral("255/255"));
    EXPECT_EQ(p.coordonnees(), QStringList({"Tél : 0708", "vente@awa.ci"}));
}

TEST(SocietePage, laPastilleDAttenteParaitApresLEnregistrementEtPartALaConfirmation)
{
    PageSociete p;
    p.ouvrir();
    p.taper("nom", QStringLiteral("Awa Market"));
    p.cliquer("enregistrer");
    ASSERT_TRUE(p.fermee());

    // The first page closed on saving, so this is a new one: the badge must come from the
    // operation still waiting, not from memory of the click.
    p.ouvrir();
    EXPECT_TRUE(p.badge());
    EXPECT_EQ(p.texte("nomIdentite"), QStringLiteral("Awa Market"));

    p.ecran.confirmerEnvoi();
    // The badge has to leave while the page stays open, without reopening it; the caption beside
    // it must survive the update.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !p.badge(); }));
    EXPECT_EQ(p.texte("legendeApercu"), QStringLiteral("Aperçu en-tête des documents"));
}
