/*
 * Checks the life of a supplier through StocksService: creation, change of fields, activation,
 * deactivation and deletion. The tests run on tables of cases, and remettre() puts the same two
 * suppliers and five rights back before each one. A refusal must give its code and leave the
 * suppliers and the outbox untouched. A success must queue a single operation, whose payload holds
 * what the server needs and whose undo holds the row as it was before. A change that changes
 * nothing queues nothing.
 */
#include "tests/stocks/banc_achats.h"

#include "gestion/droits.h"
#include "stocks/saisie_fournisseur.h"

namespace {

using Json = nlohmann::ordered_json;

// The longest name and the longest contact accepted, 100 and 30 characters. The refusal cases add
// one character to go over, and the creation test uses them as they are.
const QString cent = QString(100, QLatin1Char('n'));
const QString trente = QString(30, QLatin1Char('0'));

// Adds suppliers to the purchases bench, along with short calls that keep each case of the tables
// on a line or two.
class Fournisseurs : public BancAchats
{
public:
    // Seeds the rows at construction too, for the test that has no loop and so does not call
    // remettre() itself.
    Fournisseurs() { remettre(); }

    // Two suppliers, the first with every field, and the five rights.
    void remettre()
    {
        // The loops count on repartir to leave an empty supplier table and an empty outbox: f-1
        // goes in below by a plain insert, and the operations of each case are counted from zero.
        repartir({droits::fournisseurs_create, droits::fournisseurs_edit, droits::fournisseurs_activer,
                  droits::fournisseurs_desactiver, droits::fournisseurs_delete});
        base.inserer(base.fournisseursLocaux(),
                     FournisseursLocauxCompanion::insert(QStringLiteral("f-1"), QStringLiteral("Sodeci"),
                                                         {.code = QStringLiteral("F-007"),
                                                          .commune = QStringLiteral("Cocody"),
                                                          .contact = QStringLiteral("0102"),
                                                          .email = QStringLiteral("achat@sodeci.ci")}));
        // The second supplier starts inactive, "desc", so that a reactivation has something to
        // change.
        fournisseur("f-2", "Bolloré", "desc");
    }
    std::optional<FournisseurLocal> lire(const char *uuid) { return base.fournisseursLocaux().trouver(QString::fromUtf8(uuid)); }
    std::vector<FournisseurLocal> tous() { return base.selectionner(base.fournisseursLocaux()); }
    // Leaves the town out, which the refusal cases do not need; the creation test calls the
    // service directly to set it.
    void creer(const QString &nom, std::optional<QString> contact = {}, std::optional<QString> email = {})
    {
        stocks.creerFournisseur({.nom = nom, .contact = std::move(contact), .email = std::move(email)});
    }
    // Takes raw JSON so that a test can send what a typed form could not: a null, a number where
    // text is expected, or a key outside the list.
    void modifier(const char *uuid, const Json &champs) { stocks.modifierFournisseur(QString::fromUtf8(uuid), champs); }
};

// Besides each refusal, the cases fix the order of the checks, because a caller shows the first
// one met.
TEST_F(Fournisseurs, chaqueRefusDonneSonCodeEtSonMessageSansRienEcrire)
{
    struct Cas
    {
        const char *nom;
        // Receives the fixture as a parameter, so the lambdas capture nothing and may also prepare
        // rows of their own before the call that fails.
        std::function<void(Fournisseurs &)> appel;
        const char *code;
        QString message;
        // The one right to withdraw before the call; left empty, the five rights stay granted.
        QString sansDroit = {};
    };
    // An empty name without the right answers droit_insuffisant, and an empty name with a contact
    // of 60 characters answers nom_requis: the right comes first, then the name, then the contact.
    // With several keys outside the list, the message names them in the order received, "statut,
    // code", and passes over the valid "nom". Activation and deactivation have separate rights,
    // and holding one does not give the other.
    const Cas cas[] = {
        {"creation sans son droit", [](Fournisseurs &f) { f.creer(QStringLiteral("Awa")); }, "droit_insuffisant",
         {}, droits::fournisseurs_create},
        {"le droit avant le nom", [](Fournisseurs &f) { f.creer(QString()); }, "droit_insuffisant", {},
         droits::fournisseurs_create},
        {"nom de blancs", [](Fournisseurs &f) { f.creer(QStringLiteral(" \t ")); }, "nom_requis",
         {}},
        {"101 caracteres", [](Fournisseurs &f) { f.creer(cent + QLatin1Char('x')); }, "nom_trop_long",
         {}},
        {"contact de 31", [](Fournisseurs &f) { f.creer(QStringLiteral("Awa"), trente + QLatin1Char('1')); },
         "contact_trop_long", {}},
        {"le nom avant le contact", [](Fournisseurs &f) { f.creer(QString(), trente + trente); }, "nom_requis",
         {}},
        {"pas de point apres l'arobase",
         [](Fournisseurs &f) { f.creer(QStringLiteral("Awa"), {}, QStringLiteral("a.b@sodeci")); }, "email_invalide",
         {}},
        {"un blanc dans l'adresse",
         [](Fournisseurs &f) { f.creer(QStringLiteral("Awa"), {}, QStringLiteral("achat @sodeci.ci")); },
         "email_invalide", {}},
        {"modification sans son droit", [](Fournisseurs &f) { f.modifier("f-1", {{"nom", "X"}}); }, "droit_insuffisant",
         {}, droits::fournisseurs_edit},
        {"modification d'un inconnu", [](Fournisseurs &f) { f.modifier("f-9", {{"nom", "X"}}); }, "introuvable",
         {}},
        {"cles hors liste", [](Fournisseurs &f) { f.modifier("f-1", {{"statut", "desc"}, {"nom", "X"}, {"code", "C"}}); },
         "champ_inconnu", QStringLiteral("Champ non modifiable : statut, code.")},
        {"nom null", [](Fournisseurs &f) { f.modifier("f-1", {{"nom", nullptr}}); }, "nom_requis",
         {}},
        {"contact trop long", [](Fournisseurs &f) { f.modifier("f-1", {{"contact", (trente + QLatin1Char('9')).toStdString()}}); },
         "contact_trop_long", {}},
        {"e-mail change en invalide", [](Fournisseurs &f) { f.modifier("f-1", {{"email", "achat@"}}); }, "email_invalide",
         {}},
        {"commune qui n'est pas un texte", [](Fournisseurs &f) { f.modifier("f-1", {{"commune", 12}}); },
         "valeur_invalide", QStringLiteral("Texte attendu pour : commune.")},
        {"reactivation avec le seul droit de desactiver",
         [](Fournisseurs &f) { f.stocks.definirStatutFournisseur(QStringLiteral("f-2"), true); }, "droit_insuffisant",
         {}, droits::fournisseurs_activer},
        {"desactivation avec le seul droit d'activer",
         [](Fournisseurs &f) { f.stocks.definirStatutFournisseur(QStringLiteral("f-1"), false); }, "droit_insuffisant",
         {}, droits::fournisseurs_desactiver},
        {"statut d'un inconnu", [](Fournisseurs &f) { f.stocks.definirStatutFournisseur(QStringLiteral("f-9"), false); },
         "introuvable", {}},
        {"suppression sans son droit", [](Fournisseurs &f) { f.stocks.supprimerFournisseur(QStringLiteral("f-2")); },
         "droit_insuffisant", {}, droits::fournisseurs_delete},
        {"suppression d'un inconnu", [](Fournisseurs &f) { f.stocks.supprimerFournisseur(QStringLiteral("f-9")); },
         "introuvable", {}},
        // A cancelled note still names the supplier.
        {"un bon de livraison annule",
         [](Fournisseurs &f) {
             // Added after the snapshot is taken, which does no harm because the snapshot covers
             // suppliers and not notes.
             f.bonLivraison("bl-1", "f-1", std::nullopt, "annuler");
             f.stocks.supprimerFournisseur(QStringLiteral("f-1"));
         },
         "fournisseur_lie",
         QStringLiteral("Suppression impossible : ce fournisseur est lié à 0 commande et 1 bon de livraison. "
                        "Désactivez-le plutôt.")},
        {"deux commandes",
         [](Fournisseurs &f) {
             // Two orders, already delivered, still count as links. The message takes the plural
             // for 2 and the singular for 0, as French does.
             for (const char *uuid : {"c-1", "c-2"})
                 f.base.inserer(f.base.commandesLocales(),
                                CommandesLocalesCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("2026-03-01"),
                                                                  QStringLiteral("f-2"), {.statut = QStringLiteral("livree")}));
             f.stocks.supprimerFournisseur(QStringLiteral("f-2"));
         },
         "fournisseur_lie",
         QStringLiteral("Suppression impossible : ce fournisseur est lié à 2 commandes et 0 bon de livraison. "
                        "Désactivez-le plutôt.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        remettre();
        // Withdraws a single right and leaves the other four, which proves that the operation asks
        // for that one in particular.
        if (!c.sansDroit.isEmpty())
            retirerDroit(c.sansDroit);
        // Must be read after remettre(), which rewrites the table, and before the call.
        const auto avant = tous();
        refusAttendu([&] { c.appel(*this); }, c.code, c.message);
        EXPECT_EQ(tous(), avant);
        EXPECT_TRUE(operations().empty());
    }
}

// Lengths are measured after trimming: the name arrives with 103 characters and the contact with
// 32, and both pass at 100 and 30. A town made of blanks is stored as null.
TEST_F(Fournisseurs, uneCreationRangeLesTextesEtMetLaLigneNulleDansLInstantane)
{
    const QString uuid = stocks.creerFournisseur({.nom = QStringLiteral("  ") + cent + QStringLiteral(" "),
                                                  .commune = QStringLiteral("   "),
                                                  .contact = QStringLiteral(" ") + trente + QStringLiteral(" "),
                                                  .email = QStringLiteral("  achat@awa.ci ")});
    EXPECT_EQ(uuid, QStringLiteral("u-1"));
    const auto cree = lire("u-1");
    ASSERT_TRUE(cree);
    // The service itself sets the status to "ac" and leaves the code null; neither of them is in
    // the payload checked below.
    EXPECT_EQ(cree->toJson().dump(), Json({{"uuid", "u-1"},
                                           {"code", nullptr},
                                           {"nom", cent.toStdString()},
                                           {"commune", nullptr},
                                           {"contact", trente.toStdString()},
                                           {"email", "achat@awa.ci"},
                                           {"statut", "ac"}})
                                         .dump());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("fournisseur.creer"));
    EXPECT_EQ(ops[0].payload().toStdString(), Json({{"uuid", "u-1"},
                                                    {"nom", cent.toStdString()},
                                                    {"commune", nullptr},
                                                    {"contact", trente.toStdString()},
                                                    {"email", "achat@awa.ci"}})
                                                  .dump());
    // There was no row before, so the undo holds a null line, which removes the supplier if the
    // server refuses it.
    EXPECT_EQ(ops[0].annulation(),
              QStringLiteral(R"({"multi":[{"table":"fournisseurs_locaux","uuid":"u-1","ligne":null}]})"));
}

// Values are compared after trimming, and only those that differ from the stored row are written
// and sent.
TEST_F(Fournisseurs, uneModificationNEnvoieQueLesChampsChangesDansLOrdreDuFichier)
{
    struct Cas
    {
        const char *nom;
        Json champs;
        // "champs" of the payload; empty when nothing is queued.
        Json envoyes;
    };
    // The first case sends " Sodeci " and "0102 ", which equal the stored values once trimmed, so
    // nothing goes out. An empty town is a change to null, the same as an explicit null. Keys
    // given backwards leave in the fixed order nom, commune, contact, email.
    const Cas cas[] = {
        {"le formulaire sans changement",
         {{"nom", " Sodeci "}, {"commune", "Cocody"}, {"contact", "0102 "}, {"email", "achat@sodeci.ci"}}, Json::object()},
        {"la commune effacee", {{"commune", ""}}, {{"commune", nullptr}}},
        {"le contact null", {{"contact", nullptr}}, {{"contact", nullptr}}},
        {"cles a rebours",
         {{"email", " a@b.ci "}, {"contact", "07"}, {"commune", "Plateau"}, {"nom", "Sodeci SA"}},
         {{"nom", "Sodeci SA"}, {"commune", "Plateau"}, {"contact", "07"}, {"email", "a@b.ci"}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        remettre();
        // Copies the row before the change; it serves both as the base of the expected row and as
        // the content of the undo.
        const FournisseurLocal avant = *lire("f-1");
        modifier("f-1", c.champs);

        // Laying the sent fields over the former row also proves that the others did not move. The
        // update keeps the place of existing keys, which matters since the dumps are compared as
        // text.
        Json attendue = avant.toJson();
        attendue.update(c.envoyes);
        EXPECT_EQ(lire("f-1")->toJson().dump(), attendue.dump());
        const auto ops = operations();
        // The unchanged form stops here: no operation exists to look into.
        if (c.envoyes.empty()) {
            EXPECT_TRUE(ops.empty());
            continue;
        }
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].type(), QStringLiteral("fournisseur.modifier"));
        EXPECT_EQ(ops[0].payload().toStdString(), Json({{"uuid", "f-1"}, {"champs", c.envoyes}}).dump());
        // The undo keeps the whole former row, not just the changed fields. An absent undo becomes
        // an empty text, so the comparison fails plainly instead of reading an empty optional.
        EXPECT_EQ(ops[0].annulation().value_or(QString()).toStdString(),
                  Json({{"multi", {{{"table", "fournisseurs_locaux"}, {"uuid", "f-1"}, {"ligne", avant.toJson()}}}}}).dump());
    }
}

TEST_F(Fournisseurs, leStatutEtLaSuppressionPartentAvecLaLigneDAvant)
{
    struct Cas
    {
        const char *nom;
        const char *uuid;
        std::function<void(StocksService &, const QString &)> appel;
        const char *type;
        // The row's status afterwards; none when the row is gone.
        std::optional<QString> statut;
    };
    // Deactivating f-2, already inactive, still queues an operation: the service does not look for
    // a change here, unlike a change of fields.
    const Cas cas[] = {
        {"desactivation", "f-1", [](StocksService &s, const QString &u) { s.definirStatutFournisseur(u, false); },
         "fournisseur.desactiver", QStringLiteral("desc")},
        // The stored status is not compared.
        {"desactivation d'un desactive", "f-2",
         [](StocksService &s, const QString &u) { s.definirStatutFournisseur(u, false); }, "fournisseur.desactiver",
         QStringLiteral("desc")},
        {"reactivation", "f-2", [](StocksService &s, const QString &u) { s.definirStatutFournisseur(u, true); },
         "fournisseur.activer", QStringLiteral("ac")},
        {"suppression", "f-2", [](StocksService &s, const QString &u) { s.supprimerFournisseur(u); },
         "fournisseur.supprimer", std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        remettre();
        const FournisseurLocal avant = *lire(c.uuid);
        c.appel(stocks, QString::fromUtf8(c.uuid));

        const auto apres = lire(c.uuid);
        // Both sides are empty for a deletion and both are filled for a change of status.
        EXPECT_EQ(apres.has_value(), c.statut.has_value());
        if (apres) {
            EXPECT_EQ(apres->statut(), *c.statut);
            EXPECT_EQ(apres->nom(), avant.nom());
        }
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].type(), QString::fromUtf8(c.type));
        // The uuid is enough, because the type of the operation already says what to do with it.
        EXPECT_EQ(ops[0].payload().toStdString(), Json({{"uuid", c.uuid}}).dump());
        // After a deletion this is the one place where the former row survives, so it must be
        // complete for the supplier to be written back.
        EXPECT_EQ(ops[0].annulation().value_or(QString()).toStdString(),
                  Json({{"multi", {{{"table", "fournisseurs_locaux"}, {"uuid", c.uuid}, {"ligne", avant.toJson()}}}}}).dump());
    }
}

} // namespace
