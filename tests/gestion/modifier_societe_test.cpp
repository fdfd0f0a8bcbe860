/*
 * Checks the modification of the single company row, both for the values it accepts or refuses and
 * for failures of the database. A table of refusals and a table of accepted changes each run
 * through a loop that restores the row and the outbox, calls modifierSociete() and compares the
 * row and the queue with what is expected. Logos are built in memory as an image header followed
 * by padding, which makes exact sizes easy to reach. The last test makes one of the two writes
 * fail and requires that neither remains.
 */
#include "gestion/droits.h"
#include "tests/gestion/banc_gestion.h"
#include "tests/support/ligne_egale.h"
#include "gestion/gestion_exception.h"
#include "gestion/gestion_societe.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

// Fills the array up to a total of taille bytes, header included: png(20) is 8 bytes of header and
// 12 of padding. taille must not be smaller than the header. The result is not a decodable image,
// yet it is enough for the logo cases.
QByteArray avecEntete(QByteArray entete, qsizetype taille)
{
    entete.append(QByteArray(taille - entete.size(), '\x01'));
    return entete;
}

QByteArray png(qsizetype taille)
{
    return avecEntete(QByteArray("\x89PNG\r\n\x1a\n", 8), taille);
}

QByteArray jpeg(qsizetype taille)
{
    return avecEntete(QByteArray("\xFF\xD8\xFF", 3), taille);
}

std::string base64(const QByteArray &octets)
{
    return octets.toBase64().toStdString();
}

// Initialised before the tables that copy it, which follow in the same source: moving it below
// them would make them read a string that is not yet constructed.
const std::string logoStocke = base64(png(20));

class ModifierSociete : public BancGestion
{
protected:
    // Sets the prefix of generated identifiers, so the first one is op-1.
    ModifierSociete() : BancGestion("op-") { remettre(); }

    // The company as the tests start from, the editing right granted and an
    // empty outbox.
    void remettre()
    {
        repartir({droits::societe_edit}, base.societesLocales());
        base.inserer(base.societesLocales(),
                     SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                      {.deviseBase = QStringLiteral("XOF"),
                                                       .pays = QStringLiteral("CI"),
                                                       .adresse = QStringLiteral("Rue 12, Abidjan"),
                                                       .telephone = QStringLiteral("0102030405"),
                                                       .email = QStringLiteral("contact@awa.ci"),
                                                       .piedTicket = QStringLiteral("Merci"),
                                                       .logoBase64 = QString::fromStdString(logoStocke),
                                                       .logoHash = QStringLiteral("h1")}));
    }

    // Empty when the table has no row, which is the state two of the refusals prepare.
    std::optional<SocieteLocale> societe()
    {
        return base.premier(base.societesLocales());
    }

    GestionSociete societes{contexte};
};

struct Refus
{
    const char *nom;
    Json champs;
    const char *code;
    const char *message;
    std::function<void(AppDatabase &)> preparer = {};
};

// Cases with two faults fix the order of the checks: name, then e-mail, then logo, and for the
// logo size before format. The key logo is unknown here although the payload uses that name; the
// map must say logo_base64. A header alone is not an image, so 3 bytes of JPEG are refused where 4
// are accepted. An empty logo is refused too, and null is the way to remove it.
const Refus refus[] = {
    {"sans aucun droit", {{"nom", "Awa Market"}}, "droit_insuffisant", droitRefuse,
     [](AppDatabase &db) { db.supprimerTout(db.droitsLocaux()); }},
    {"un code voisin n'est pas le droit", {{"nom", "Awa Market"}}, "droit_insuffisant", droitRefuse,
     [](AppDatabase &db) {
         // Removes the real right before adding its near namesake, so that acceptance could only
         // come from a loose comparison of codes.
         db.supprimerTout(db.droitsLocaux());
         db.inserer(db.droitsLocaux(), DroitsLocauxCompanion::insert(QStringLiteral("societe.edition")));
     }},
    {"aucune societe", {{"nom", "Awa Market"}}, "introuvable", "Société introuvable.",
     [](AppDatabase &db) { db.supprimerTout(db.societesLocales()); }},
    // The row is looked up before the keys are checked.
    {"aucune societe et une cle inconnue", {{"uuid", "x"}}, "introuvable", "Société introuvable.",
     [](AppDatabase &db) { db.supprimerTout(db.societesLocales()); }},
    {"cles inconnues nommees dans l'ordre de la carte",
     {{"nom", "Awa Market"}, {"uuid", "SOC-1"}, {"logo", logoStocke}},
     "champ_inconnu",
     "Champ non modifiable : uuid, logo."},
    {"nom d'un caractere", {{"nom", "A"}}, "nom_requis", "Le nom doit contenir au moins 2 caractères."},
    {"un caractere entoure de blancs", {{"nom", "   A   "}}, "nom_requis",
     "Le nom doit contenir au moins 2 caractères."},
    {"nom null", {{"nom", nullptr}}, "nom_requis", "Le nom doit contenir au moins 2 caractères."},
    {"e-mail sans point apres l'arobase", {{"email", "awa@boutique"}}, "email_invalide", "Adresse e-mail invalide."},
    {"e-mail avec un blanc", {{"email", "awa kone@awa.ci"}}, "email_invalide", "Adresse e-mail invalide."},
    {"e-mail a deux arobases", {{"email", "awa@@awa.ci"}}, "email_invalide", "Adresse e-mail invalide."},
    // Absent from the map, the stored e-mail is checked too.
    {"e-mail stocke invalide et cle absente", {{"nom", "Awa Market"}}, "email_invalide", "Adresse e-mail invalide.",
     [](AppDatabase &db) {
         // Puts an invalid e-mail in the stored row, while the map only holds a valid name: what
         // is checked is the row as it would be after the change.
         db.mettreAJour(db.societesLocales(), SocietesLocalesCompanion{.email = QStringLiteral("pas-une-adresse")},
                        db.societesLocales().code().egal(QStringLiteral("SOC-1")));
     }},
    {"logo GIF", {{"logo_base64", base64(avecEntete("GIF89a", 64))}}, "logo_invalide",
     "Le logo doit être une image PNG ou JPEG."},
    {"logo hors Base64", {{"logo_base64", "ceci n'est pas du base64 !"}}, "logo_invalide",
     "Le logo n'est pas une image valide."},
    {"logo d'un octet de trop", {{"logo_base64", base64(png(300'001))}}, "logo_trop_gros", "Le logo dépasse 300 Ko."},
    // Size before format: a heavy GIF is named too heavy.
    {"GIF trop lourd", {{"logo_base64", base64(avecEntete("GIF89a", 300'001))}}, "logo_trop_gros",
     "Le logo dépasse 300 Ko."},
    {"en-tete PNG seul, 8 octets", {{"logo_base64", base64(png(8))}}, "logo_invalide",
     "Le logo doit être une image PNG ou JPEG."},
    {"en-tete JPEG seul, 3 octets", {{"logo_base64", base64(jpeg(3))}}, "logo_invalide",
     "Le logo doit être une image PNG ou JPEG."},
    {"logo vide", {{"logo_base64", ""}}, "logo_invalide", "Le logo doit être une image PNG ou JPEG."},
    {"le nom avant l'e-mail", {{"email", "faux"}, {"nom", "A"}}, "nom_requis",
     "Le nom doit contenir au moins 2 caractères."},
    {"l'e-mail avant le logo", {{"logo_base64", "!!"}, {"email", "faux"}}, "email_invalide",
     "Adresse e-mail invalide."},
    // Read as null, a number would clear the stored logo and e-mail.
    {"valeurs qui ne sont pas du texte", {{"logo_base64", 12}, {"nom", "Awa Market"}, {"email", {"a@b.ci"}}},
     "valeur_invalide", "Texte attendu pour : logo_base64, email."},
};

} // namespace

TEST_F(ModifierSociete, chaqueRefusDonneSonCodeEtSonMessageSansRienEcrire)
{
    for (const Refus &cas : refus) {
        SCOPED_TRACE(cas.nom);
        remettre();
        if (cas.preparer)
            cas.preparer(base);
        // A list rather than societe(), because two cases have no company at all and an empty list
        // can still be compared.
        const auto avant = base.selectionner(base.societesLocales());

        try {
            societes.modifierSociete(cas.champs);
            ADD_FAILURE() << "accepte";
        } catch (const GestionException &erreur) {
            EXPECT_EQ(erreur.code(), QString::fromUtf8(cas.code));
            EXPECT_EQ(erreur.message(), QString::fromUtf8(cas.message));
        }
        EXPECT_TRUE(memesLignes(base.selectionner(base.societesLocales()), avant));
        EXPECT_TRUE(operations().empty());
    }
}

namespace {

struct Changement
{
    const char *nom;
    Json champs;
    // What "champs" of the payload holds, in its order.
    Json envoyes;
    // The columns that differ afterwards, in the row's JSON names.
    Json colonnes;
};

// The limit applies to the decoded bytes: 300 000 of them make 400 000 Base64 characters and are
// accepted, whereas 300 001 are refused above.
const std::string logoMax = base64(png(300'000));
// The smallest JPEG accepted here: its three header bytes and one more.
const std::string logoJpeg = base64(jpeg(4));

// Each case leaves at least one difference, since the test expects exactly one operation. Outer
// blanks are removed and inner ones kept, so "  Awa  Market  " becomes "Awa  Market", and texts
// made only of blanks or tabs become null. The logo goes in as logo_base64, is queued as logo and
// is stored as logoBase64.
const Changement changements[] = {
    {"e-mail entoure de blancs", {{"email", "  awa@awa.ci  "}}, {{"email", "awa@awa.ci"}}, {{"email", "awa@awa.ci"}}},
    {"e-mail vide", {{"email", ""}}, {{"email", nullptr}}, {{"email", nullptr}}},
    {"e-mail null", {{"email", nullptr}}, {{"email", nullptr}}, {{"email", nullptr}}},
    {"textes de blancs", {{"adresse", "   "}, {"telephone", ""}, {"pied_ticket", " \t "}},
     {{"adresse", nullptr}, {"telephone", nullptr}, {"pied_ticket", nullptr}},
     {{"adresse", nullptr}, {"telephone", nullptr}, {"piedTicket", nullptr}}},
    {"nom entoure de blancs", {{"nom", "  Awa  Market  "}}, {{"nom", "Awa  Market"}}, {{"nom", "Awa  Market"}}},
    {"nom de deux caracteres", {{"nom", "Aw"}}, {{"nom", "Aw"}}, {{"nom", "Aw"}}},
    {"logo d'exactement 300 000 octets", {{"logo_base64", logoMax}}, {{"logo", logoMax}}, {{"logoBase64", logoMax}}},
    {"logo JPEG de 4 octets", {{"logo_base64", logoJpeg}}, {{"logo", logoJpeg}}, {{"logoBase64", logoJpeg}}},
    {"retrait du logo", {{"logo_base64", nullptr}}, {{"logo", nullptr}}, {{"logoBase64", nullptr}}},
    {"cles donnees a rebours",
     {{"logo_base64", logoJpeg},
      {"pied_ticket", "A bientot"},
      {"email", "vente@awa.ci"},
      {"telephone", "0708"},
      {"adresse", "Rue 1"},
      {"nom", "Awa Market"}},
     {{"nom", "Awa Market"},
      {"adresse", "Rue 1"},
      {"telephone", "0708"},
      {"email", "vente@awa.ci"},
      {"pied_ticket", "A bientot"},
      {"logo", logoJpeg}},
     {{"nom", "Awa Market"},
      {"adresse", "Rue 1"},
      {"telephone", "0708"},
      {"email", "vente@awa.ci"},
      {"piedTicket", "A bientot"},
      {"logoBase64", logoJpeg}}},
    // Values equal to the stored ones once cleaned are not sent.
    {"seul ce qui differe",
     {{"nom", " Boutique Awa "}, {"adresse", "Rue 12, Abidjan"}, {"email", " contact@awa.ci"}, {"telephone", "0708"},
      {"logo_base64", logoStocke}},
     {{"telephone", "0708"}},
     {{"telephone", "0708"}}},
};

} // namespace

TEST_F(ModifierSociete, enregistreLesValeursNettoyeesEtNEnvoieQueLesChampsChanges)
{
    for (const Changement &cas : changements) {
        SCOPED_TRACE(cas.nom);
        remettre();
        const SocieteLocale avant = *societe();

        societes.modifierSociete(cas.champs);

        Json attendue = avant.toJson();
        // Overwrites only the listed columns, so the dump also reveals a change in a column that
        // the case does not list.
        attendue.update(cas.colonnes);
        ASSERT_TRUE(societe());
        EXPECT_EQ(societe()->toJson().dump(), attendue.dump());
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops.front().type(), QStringLiteral("societe.modifier"));
        // The text is compared, which fixes the order of the fields even when the map gives them
        // backwards.
        EXPECT_EQ(ops.front().payload().toStdString(), Json({{"champs", cas.envoyes}}).dump());
    }
}

TEST_F(ModifierSociete, lOperationPorteSeulementLesChampsEtSonInstantaneLeCodeEtLaLigneDAvant)
{
    const SocieteLocale avant = *societe();

    // Mixes a text and a removal: the null must travel in the payload and not be taken for a
    // missing key.
    societes.modifierSociete({{"nom", "Awa Market"}, {"logo_base64", nullptr}});

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    const OutboxOp &op = ops.front();
    EXPECT_EQ(op.opUuid(), QStringLiteral("op-1"));
    EXPECT_EQ(op.etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(op.tentatives(), 0);
    EXPECT_EQ(op.creeLe(), app.maintenant);
    const Json payload = Json::parse(op.payload().toStdString());
    // The company is not identified in the payload; the snapshot alone names it, by its code under
    // the uuid key.
    EXPECT_FALSE(payload.contains("uuid"));
    EXPECT_EQ(payload.dump(), Json({{"champs", {{"nom", "Awa Market"}, {"logo", nullptr}}}}).dump());
    ASSERT_TRUE(op.annulation());
    EXPECT_EQ(*op.annulation(),
              QString::fromStdString(
                  Json({{"table", "societes_locales"}, {"uuid", "SOC-1"}, {"ligne", avant.toJson()}}).dump()));
    EXPECT_EQ(societe()->logoBase64(), std::nullopt);
    // Removing the logo leaves the stored hash as it was.
    EXPECT_EQ(societe()->logoHash(), QStringLiteral("h1"));
}

TEST_F(ModifierSociete, rienDeChangeNEcritNiNeMetRienEnFile)
{
    // The second map gives stored values back, the e-mail with a trailing blank that cleaning
    // removes.
    const Json sansEffet[] = {
        Json::object(),
        {{"nom", "Boutique Awa"}, {"email", "contact@awa.ci "}, {"pied_ticket", "Merci"}, {"logo_base64", logoStocke}},
    };
    const SocieteLocale avant = *societe();
    for (const Json &champs : sansEffet) {
        SCOPED_TRACE(champs.dump());
        EXPECT_NO_THROW(societes.modifierSociete(champs));
        EXPECT_EQ(*societe(), avant);
        EXPECT_TRUE(operations().empty());
    }
}

TEST_F(ModifierSociete, uneEcritureRefuseeParLaBaseNeLaisseNiChangementNiOperation)
{
    struct Echec
    {
        const char *nom;
        const char *declencheur;
    };
    // Each trigger blocks one of the two writes, the queued operation or the row. Whichever write
    // comes first, one of the cases fails after the other write has been done, so both must belong
    // to one transaction for the checks below to hold.
    const Echec echecs[] = {
        {"l'operation ne peut entrer dans la file",
         "CREATE TRIGGER refus BEFORE INSERT ON outbox_ops BEGIN SELECT RAISE(ABORT, 'file fermee'); END"},
        {"la ligne ne peut etre modifiee",
         "CREATE TRIGGER refus BEFORE UPDATE ON societes_locales BEGIN SELECT RAISE(ABORT, 'societe figee'); END"},
    };
    const SocieteLocale avant = *societe();
    for (const Echec &echec : echecs) {
        SCOPED_TRACE(echec.nom);
        // RAISE(ABORT) undoes only the statement that failed and keeps earlier ones of the same
        // transaction, so the rollback has to come from the code under test.
        base.executerSql(QString::fromUtf8(echec.declencheur));

        EXPECT_THROW(societes.modifierSociete({{"nom", "Awa Market"}}), SqliteException);

        EXPECT_EQ(*societe(), avant);
        EXPECT_TRUE(operations().empty());
        // Both cases create a trigger of the same name, so it has to go before the next turn, and
        // before the last call, which must succeed.
        base.executerSql(QStringLiteral("DROP TRIGGER refus"));
    }
    // The same call now passes, which shows that the failures came from the triggers and left the
    // database usable.
    societes.modifierSociete({{"nom", "Awa Market"}});
    EXPECT_EQ(societe()->nom(), QStringLiteral("Awa Market"));
    EXPECT_EQ(operations().size(), 1u);
}
