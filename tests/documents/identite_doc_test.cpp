/*
 * Checks how the identity printed on documents is gathered from the local database and then turned
 * into text lines and PDF blocks. The loading table fills a fresh database for each case through
 * Donnees, calls IdentiteDoc::charger and compares the whole result. The later tests build
 * IdentiteDoc by hand, without a database, to check coordonnees, ligneAuteur, enTexte, enteteDoc
 * and pieddoc. Loading and display are separate stages: the flags that hide the shop or the seller
 * are only carried by charger and take effect when the lines are made.
 */
#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "documents/identite_doc.h"
#include "tests/support/image_essai.h"
#include "tests/support/impression.h"
#include "documents/pdf_exception.h"


#include <gmock/gmock.h>

namespace {

// Puts quotes around a present text so that a failure message tells an empty string from an absent
// one, printed as null.
std::string texteDe(const std::optional<QString> &texte)
{
    return texte ? '"' + texte->toStdString() + '"' : std::string("null");
}

} // namespace

// googletest finds this printer by argument-dependent lookup when a comparison fails, which is why
// it stands outside the unnamed namespace. The logo is shown by its size alone, so two different
// logos of equal length print the same.
void PrintTo(const IdentiteDoc &identite, std::ostream *flux)
{
    *flux << "{nom: " << identite.nom.toStdString() << ", magasin: " << texteDe(identite.magasin)
          << ", adresse: " << texteDe(identite.adresse) << ", telephone: " << texteDe(identite.telephone)
          << ", email: " << texteDe(identite.email) << ", piedTicket: " << texteDe(identite.piedTicket)
          << ", logo: " << (identite.logo ? std::to_string(identite.logo->size()) + " octets" : "null")
          << ", auteur: " << texteDe(identite.auteur) << ", afficherMagasin: " << identite.afficherMagasin
          << ", afficherVendeur: " << identite.afficherVendeur << '}';
}

namespace {

// Must stay above the table of cases: both are built at program start in the order they are
// written, and the table copies this value into its expected results.
const QByteArray logo = imagePng();

// Fills the database of one case. It holds only a reference, so the AppTemporaire that owns the
// database must outlive it.
struct Donnees
{
    AppDatabase &db;

    // The companion carries the optional columns. Code and name are set here after it is received,
    // so a value given for them by a caller is overwritten.
    void societe(SocietesLocalesCompanion autres = {})
    {
        autres.code = QStringLiteral("SOC-1");
        autres.nom = QStringLiteral("Boutique Awa");
        db.inserer(db.societesLocales(), autres);
    }
    // The logo is stored as Base64 text, while the expected identity holds the decoded bytes.
    void societeComplete()
    {
        societe({.adresse = QStringLiteral("Rue 12, Abidjan"),
                 .telephone = QStringLiteral("0102030405"),
                 .email = QStringLiteral("contact@awa.ci"),
                 .piedTicket = QStringLiteral("Merci et a bientot"),
                 .logoBase64 = QString::fromLatin1(logo.toBase64())});
    }
    // The four required columns overwrite whatever the companion holds for them; the companion
    // serves for the address, the telephone and the like.
    void magasin(const char *uuid, const char *code, const char *nom, const char *statut,
                 MagasinsLocauxCompanion autres = {})
    {
        autres.uuid = QString::fromUtf8(uuid);
        autres.code = QString::fromUtf8(code);
        autres.nom = QString::fromUtf8(nom);
        autres.statut = QString::fromUtf8(statut);
        db.inserer(db.magasinsLocaux(), autres);
    }
    // Settings are stored as text, so a switch is turned off with the word "false".
    void parametre(const char *cle, const char *valeur)
    {
        db.inserer(db.parametresLocaux(),
                   ParametresLocauxCompanion::insert(QString::fromUtf8(cle), QString::fromUtf8(valeur)));
    }
};

// One loading case: preparer fills the database, then auteur and magasinCode are passed to charger
// and the result must equal attendue in full. A field left out of attendue is therefore checked
// too, as absent or at its default.
struct Chargement
{
    const char *nom;
    std::function<void(Donnees &)> preparer;
    IdentiteDoc attendue;
    // Without a value, charger falls back to the signed-in user. A present but empty author counts
    // as given and stops that fallback, as the last case shows.
    std::optional<QString> auteur = std::nullopt;
    // Without a value, the first active shop is taken. As the cases are filled by position, one
    // that gives a code must first write std::nullopt for the author.
    std::optional<QString> magasinCode = std::nullopt;
};

// The signed-in user's name comes from the state store in every case.
const Chargement chargements[] = {
    {"aucune societe: le nom par defaut, les coordonnees du magasin",
     [](Donnees &d) {
         // With no company row the name falls back to "Orvantis", yet the shop and its address are
         // still used.
         d.magasin("m1", "M1", "Depot", "actif", {.adresse = QStringLiteral("Zone 4")});
     },
     {.nom = "Orvantis", .magasin = "Depot", .adresse = "Zone 4", .auteur = "Awa Kone"}},
    {"rien du tout", [](Donnees &) {}, {.nom = "Orvantis", .auteur = "Awa Kone"}},
    {"la societe seule", [](Donnees &d) { d.societeComplete(); },
     {.nom = "Boutique Awa",
      .adresse = "Rue 12, Abidjan",
      .telephone = "0102030405",
      .email = "contact@awa.ci",
      .piedTicket = "Merci et a bientot",
      .logo = logo,
      .auteur = "Awa Kone"}},
    {"le premier magasin actif et ses coordonnees",
     [](Donnees &d) {
         d.societeComplete();
         // Comes first but is inactive, so it must be skipped along with its address.
         d.magasin("m1", "M1", "Ferme", "inactif", {.adresse = QStringLiteral("Ailleurs")});
         d.magasin("m2", "M2", "Plateau", "actif",
                   {.adresse = QStringLiteral("Avenue 7"), .telephone = QStringLiteral("0708")});
         // Also active, and first by name, since Cocody sorts before Plateau: the expected Plateau
         // shows that shops are not picked alphabetically.
         d.magasin("m3", "M3", "Cocody", "actif", {.adresse = QStringLiteral("Rue 3")});
     },
     {.nom = "Boutique Awa",
      .magasin = "Plateau",
      .adresse = "Avenue 7",
      .telephone = "0708",
      .email = "contact@awa.ci",
      .piedTicket = "Merci et a bientot",
      .logo = logo,
      .auteur = "Awa Kone"}},
    {"un magasin sans adresse laisse celle de la societe, une adresse vide l'emporte",
     [](Donnees &d) {
         d.societeComplete();
         // Each contact is chosen on its own. This shop sets no telephone, so the company's
         // 0102030405 stays, while its address, being set, replaces the company's.
         d.magasin("m1", "M1", "Plateau", "actif", {.adresse = QStringLiteral("")});
     },
     {.nom = "Boutique Awa",
      .magasin = "Plateau",
      .adresse = "",
      .telephone = "0102030405",
      .email = "contact@awa.ci",
      .piedTicket = "Merci et a bientot",
      .logo = logo,
      .auteur = "Awa Kone"}},
    {"le code donne choisit son magasin, meme inactif",
     [](Donnees &d) {
         d.societe();
         d.magasin("m1", "M1", "Plateau", "actif");
         // The code takes the place of the active filter: M2 is loaded although it is inactive and
         // M1 is active.
         d.magasin("m2", "M2", "Ferme", "inactif", {.telephone = QStringLiteral("0909")});
     },
     {.nom = "Boutique Awa", .magasin = "Ferme", .telephone = "0909", .auteur = "Awa Kone"},
     std::nullopt,
     QStringLiteral("M2")},
    {"un code inconnu: pas de magasin, les coordonnees de la societe",
     [](Donnees &d) {
         d.societe({.adresse = QStringLiteral("Rue 12")});
         // The code asked for is M9, which matches nothing. The search does not fall back to this
         // active shop, so the address stays "Rue 12" and not "Avenue 7".
         d.magasin("m1", "M1", "Plateau", "actif", {.adresse = QStringLiteral("Avenue 7")});
     },
     {.nom = "Boutique Awa", .adresse = "Rue 12", .auteur = "Awa Kone"},
     std::nullopt,
     QStringLiteral("M9")},
    {"aucun magasin actif",
     [](Donnees &d) {
         d.societe({.telephone = QStringLiteral("0102")});
         // A shop that is not selected lends nothing: the telephone stays the company's 0102.
         d.magasin("m1", "M1", "Plateau", "inactif", {.telephone = QStringLiteral("0708")});
     },
     {.nom = "Boutique Awa", .telephone = "0102", .auteur = "Awa Kone"}},
    {"le logo desactive par le reglage",
     [](Donnees &d) {
         d.societeComplete();
         // The logo is stored and valid, but the setting keeps it out of the loaded identity; the
         // other company fields are unaffected.
         d.parametre("ticket_afficher_logo", "false");
     },
     {.nom = "Boutique Awa",
      .adresse = "Rue 12, Abidjan",
      .telephone = "0102030405",
      .email = "contact@awa.ci",
      .piedTicket = "Merci et a bientot",
      .auteur = "Awa Kone"}},
    {"un logo hors Base64 est ecarte",
     [](Donnees &d) { d.societe({.logoBase64 = QStringLiteral("pas du base64 !")}); },
     {.nom = "Boutique Awa", .auteur = "Awa Kone"}},
    // A server-sent logo that is no image would make every printout fail.
    {"un logo qui n'est pas une image est ecarte",
     [](Donnees &d) {
         // Valid Base64 whose bytes begin like a PNG and go on as plain text, so a check of the
         // first bytes alone would let it through.
         d.societe({.logoBase64 = QString::fromLatin1(QByteArray("\x89PNG\r\n\x1a\nrien d'autre").toBase64())});
     },
     {.nom = "Boutique Awa", .auteur = "Awa Kone"}},
    {"les reglages du magasin et du vendeur",
     [](Donnees &d) {
         d.societe();
         // Both settings only switch the flags off: the author is still expected in the loaded
         // identity, and hiding it is left to ligneAuteur.
         d.parametre("ticket_afficher_magasin", "false");
         d.parametre("ticket_afficher_vendeur", "false");
     },
     {.nom = "Boutique Awa", .auteur = "Awa Kone", .afficherMagasin = false, .afficherVendeur = false}},
    {"l'auteur donne passe avant l'utilisateur connecte", [](Donnees &d) { d.societe(); },
     {.nom = "Boutique Awa", .auteur = "Moussa"}, QStringLiteral("Moussa")},
    {"un auteur vide est garde tel quel", [](Donnees &d) { d.societe(); }, {.nom = "Boutique Awa", .auteur = ""},
     QString()},
};

} // namespace

TEST(IdentiteDocCharger, prendLaSocieteLeMagasinEtLesReglages)
{
    for (const Chargement &cas : chargements) {
        SCOPED_TRACE(cas.nom);
        // A new database for each case, so that no company, shop or setting leaks into the next
        // one.
        AppTemporaire app;
        Donnees donnees{app.base()};
        // Written before the case is prepared; cases that give no author expect this name back.
        app.base().ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa Kone"));
        cas.preparer(donnees);

        EXPECT_EQ(IdentiteDoc::charger(app.base(), cas.auteur, cas.magasinCode), cas.attendue);
    }
}

TEST(IdentiteDocCharger, sansUtilisateurConnuNiAuteurPasDAuteur)
{
    // No utilisateur_nom is written here, so neither source can supply an author, and the result
    // is an absent value rather than an empty text.
    AppTemporaire app;
    EXPECT_EQ(IdentiteDoc::charger(app.base()).auteur, std::nullopt);
}

// Covers which lines are printed and in what order: shop, address, telephone, email. Empty texts
// are dropped, as is a shop that bears the company's own name, which would otherwise print twice.
TEST(IdentiteDocLignes, coordonneesLigneAuteurEtTexte)
{
    struct Cas
    {
        const char *nom;
        IdentiteDoc identite;
        QStringList coordonnees;
        std::optional<QString> ligneAuteur;
    };
    const Cas cas[] = {
        {"tout present, dans l'ordre",
         {.nom = "Boutique Awa",
          .magasin = "Plateau",
          .adresse = "Rue 12",
          .telephone = "0102",
          .email = "contact@awa.ci",
          .piedTicket = "Merci",
          .auteur = "Awa"},
         {"Plateau", "Rue 12", "Tél : 0102", "contact@awa.ci"},
         QStringLiteral("Édité par : Awa")},
        {"le magasin du nom de la societe", {.nom = "Boutique Awa", .magasin = "Boutique Awa"}, {}, std::nullopt},
        {"le magasin cache", {.nom = "Boutique Awa", .magasin = "Plateau", .afficherMagasin = false}, {}, std::nullopt},
        {"des textes vides", {.nom = "Boutique Awa", .magasin = "", .adresse = "", .telephone = "", .email = "",
                              .auteur = ""},
         {}, std::nullopt},
        {"le vendeur cache", {.nom = "Boutique Awa", .telephone = "0102", .auteur = "Awa", .afficherVendeur = false},
         {"Tél : 0102"}, std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.identite.coordonnees(), c.coordonnees);
        EXPECT_EQ(c.identite.ligneAuteur(), c.ligneAuteur);
        // The text is the name followed by the expected coordinates, one per line, so it is
        // derived here instead of being repeated in each case.
        EXPECT_EQ(c.identite.enTexte(), (QStringList{c.identite.nom} + c.coordonnees).join(QLatin1Char('\n')));
    }
}

TEST(IdentiteDocLignes, leTexteSansCoordonneesEstLeNomSeul)
{
    EXPECT_EQ((IdentiteDoc{.nom = "Boutique Awa", .piedTicket = "Merci", .auteur = "Awa"}).enTexte(),
              QStringLiteral("Boutique Awa"));
    // The footer text and the author never join this text; the telephone does, with its "Tél : "
    // label.
    EXPECT_EQ((IdentiteDoc{.nom = "Boutique Awa", .adresse = "Rue 12", .telephone = "0102"}).enTexte(),
              QStringLiteral("Boutique Awa\nRue 12\nTél : 0102"));
}

namespace {

// Each line of a header or footer as "text/size/bold/#rrggbb", an image as
// "image/height".
QStringList decrire(const BlocsPdf &blocs)
{
    QStringList lignes;
    for (const BlocPdf &bloc : blocs) {
        // A block is either a text or an image. The other branch uses std::get, which throws if
        // the block holds anything but an ImagePdf.
        if (const auto *texte = std::get_if<TextePdf>(&bloc))
            lignes << QStringLiteral("%1/%2/%3/%4")
                          .arg(texte->texte)
                          .arg(texte->taille)
                          .arg(texte->gras ? QStringLiteral("gras") : QStringLiteral("normal"),
                               texte->couleur.name());
        else
            lignes << QStringLiteral("image/%1").arg(std::get<ImagePdf>(bloc).hauteur);
    }
    return lignes;
}

TEST(IdentiteDocPdf, enteteAvecOuSansLogoEtPiedAvecAuteurEnGris)
{
    const IdentiteDoc identite{.nom = "Boutique Awa", .adresse = "Rue 12", .telephone = "0102",
                               .piedTicket = "Merci de votre visite", .auteur = "Awa"};
    // The size passed in is a base: with 11 and no logo the name comes out at 14 in bold and the
    // other lines at 10.
    EXPECT_EQ(decrire(identite.enteteDoc(11)),
              (QStringList{"Boutique Awa/14/gras/#000000", "Rue 12/10/normal/#000000", "Tél : 0102/10/normal/#000000"}));
    IdentiteDoc avecLogo = identite;
    avecLogo.logo = logo;
    // With a logo the name grows less: a base of 10 gives 11 for the name and 9 for the lines,
    // below an image of height 44.
    EXPECT_EQ(decrire(avecLogo.enteteDoc(10)),
              (QStringList{"image/44", "Boutique Awa/11/gras/#000000", "Rue 12/9/normal/#000000",
                           "Tél : 0102/9/normal/#000000"}));
    // Called without a size, the footer prints at 8. Only the author line is grey.
    EXPECT_EQ(decrire(identite.pieddoc()),
              (QStringList{"Merci de votre visite/8/normal/#000000", "Édité par : Awa/8/normal/#616161"}));
    // The author is still set but hidden, and the footer text is empty, so the footer has no block
    // at all rather than blank ones.
    IdentiteDoc sansAuteur = identite;
    sansAuteur.afficherVendeur = false;
    sansAuteur.piedTicket = QString();
    EXPECT_TRUE(sansAuteur.pieddoc(9).empty());
}

TEST(IdentiteDocPdf, unLogoQuiNEstPasUneImageFaitEchouerLEntete)
{
    // Built by hand, this identity skips the check by which charger drops an unreadable logo, so
    // enteteDoc has to report it itself.
    const IdentiteDoc identite{.nom = "Boutique Awa", .logo = QByteArray("pas une image")};
    try {
        identite.enteteDoc(11);
        ADD_FAILURE() << "a logo that is no image was accepted";
    } catch (const PdfException &erreur) {
        EXPECT_EQ(erreur.message(), QStringLiteral("Le logo n'est pas une image lisible."));
    }
}

} // namespace
