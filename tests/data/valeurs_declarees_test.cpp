/*
 * Pins down the words stored in text columns that declare a list of allowed values. A shared
 * helper turns enum values into text and back for many tables, while other tests hand unknown text
 * to the readers and read column defaults out of a temporary database built from the tables' own
 * declarations. The last test runs the table generator on faulty declarations and looks at its
 * exit code, its error text and its output folder. The tests share no state, so they can run in
 * any order.
 */
#include "tests/support/lancer_generateur.h"
#include "data/tables/achats_livraisons.h"
#include "data/tables/biens.h"
#include "data/tables/biens_locations.h"
#include "data/tables/biens_reservations.h"
#include "data/tables/biens_ventes.h"
#include "data/tables/caisse_societe.h"
#include "data/tables/fidelite.h"
#include "data/tables/fne.h"
#include "data/tables/inventaires_mandats.h"
#include "data/tables/outbox.h"
#include "data/tables/paie_bulletins.h"
#include "data/tables/parametres.h"
#include "data/tables/societe.h"
#include "data/tables/tresorerie_creances.h"
#include "data/tables/ventes_societe.h"
#include "tests/support/base_temporaire.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Every value of the enum reads back from the text it writes, and that text
// is the word the server expects.
template <typename E>
void verifierTextes(std::optional<E> (*lire)(QStringView), std::initializer_list<std::pair<E, const char *>> attendus)
{
    // The loop knows only the pairs it is given, so a newly declared value stays untested until a
    // pair is added to the matching call.
    for (const auto &[valeur, mot] : attendus) {
        SCOPED_TRACE(mot);
        // Comparing with the literal matters: a misspelt word shared by the writer and the reader
        // would still survive a round trip.
        EXPECT_EQ(texteDe(valeur), QLatin1String(mot));
        // The reader returns an optional, so a word it does not know compares unequal to the value
        // and is reported, and the loop goes on to the next pair.
        EXPECT_EQ(lire(QString::fromLatin1(mot)), valeur);
    }
}

} // namespace

TEST(ValeursDeclarees, chaqueValeurSEcritDuMotDuServeurEtSeRelit)
{
    // The reader's address is what fixes E, since nested braces give the template nothing to
    // deduce from. A pair that takes its value from another enum therefore does not compile.
    verifierTextes(&lireUtilisateurLocalStatut,
                   {{UtilisateurLocalStatut::ac, "ac"}, {UtilisateurLocalStatut::in, "in"}});
    verifierTextes(&lireMagasinLocalStatut,
                   {{MagasinLocalStatut::actif, "actif"}, {MagasinLocalStatut::inactif, "inactif"}});
    verifierTextes(&lireOutboxOpEtat, {{OutboxOpEtat::en_attente, "en_attente"},
                                       {OutboxOpEtat::a_reessayer, "a_reessayer"},
                                       {OutboxOpEtat::confirme, "confirme"},
                                       {OutboxOpEtat::rejete, "rejete"}});
}

// The words the pages and services act on, as the server writes them: a
// declaration misspelt, or a word that moved, fails here.
TEST(ValeursDeclarees, lesStatutsDesPiecesSontLesMotsDuServeur)
{
    verifierTextes(&lireBienLocalStatut, {{BienLocalStatut::disponible, "disponible"},
                                          {BienLocalStatut::indisponible, "indisponible"},
                                          {BienLocalStatut::loue, "loue"},
                                          {BienLocalStatut::vendu, "vendu"}});
    verifierTextes(&lireVenteBienLocaleStatut, {{VenteBienLocaleStatut::en_cours, "en_cours"},
                                                {VenteBienLocaleStatut::solde, "solde"},
                                                {VenteBienLocaleStatut::annulee, "annulee"}});
    verifierTextes(&lireLocationBienLocaleStatut, {{LocationBienLocaleStatut::en_cours, "en_cours"},
                                                   {LocationBienLocaleStatut::resiliee, "resiliee"}});
    // Three lists in this test end in "partiel" and "paye" but open with different words:
    // "a_payer" here, "credit" for client debts and "non_paye" for delivery notes. They cannot be
    // merged into one.
    verifierTextes(&lireEcheanceLoyerLocaleStatut, {{EcheanceLoyerLocaleStatut::a_payer, "a_payer"},
                                                    {EcheanceLoyerLocaleStatut::partiel, "partiel"},
                                                    {EcheanceLoyerLocaleStatut::paye, "paye"}});
    verifierTextes(&lireReservationBienLocaleStatut, {{ReservationBienLocaleStatut::en_attente, "en_attente"},
                                                      {ReservationBienLocaleStatut::validee, "validee"},
                                                      {ReservationBienLocaleStatut::annulee, "annulee"}});
    verifierTextes(&lireCreanceClientLocaleStatut, {{CreanceClientLocaleStatut::credit, "credit"},
                                                    {CreanceClientLocaleStatut::partiel, "partiel"},
                                                    {CreanceClientLocaleStatut::paye, "paye"}});
    verifierTextes(&lirePaiementClientLocalStatut,
                   {{PaiementClientLocalStatut::valide, "valide"}, {PaiementClientLocalStatut::annule, "annule"}});
    verifierTextes(&lirePaiementFournisseurLocalStatut, {{PaiementFournisseurLocalStatut::valide, "valide"},
                                                         {PaiementFournisseurLocalStatut::annule, "annule"}});
    // A cancelled delivery note and its lines say "annuler", not "annule".
    verifierTextes(&lireBonLivraisonLocalStatut, {{BonLivraisonLocalStatut::encours, "encours"},
                                                  {BonLivraisonLocalStatut::valide, "valide"},
                                                  {BonLivraisonLocalStatut::annuler, "annuler"}});
    // Purchases also use the infinitive "annuler", while payments say "annule" and sales
    // "annulee". The spelling belongs to each table and must not be made uniform.
    verifierTextes(&lireAchatLocalStatut, {{AchatLocalStatut::encours, "encours"},
                                           {AchatLocalStatut::valide, "valide"},
                                           {AchatLocalStatut::annuler, "annuler"}});
    // Delivery notes carry two separate vocabularies, this one for payment and the one above for
    // the document itself, each with its own enum and reader.
    verifierTextes(&lireBonLivraisonLocalStatutPaiement, {{BonLivraisonLocalStatutPaiement::non_paye, "non_paye"},
                                                          {BonLivraisonLocalStatutPaiement::partiel, "partiel"},
                                                          {BonLivraisonLocalStatutPaiement::paye, "paye"}});
    verifierTextes(&lireBulletinLocalStatut, {{BulletinLocalStatut::brouillon, "brouillon"},
                                              {BulletinLocalStatut::valide, "valide"},
                                              {BulletinLocalStatut::paye, "paye"}});
    verifierTextes(&lireMandatInventaireLocalStatut, {{MandatInventaireLocalStatut::demande, "demande"},
                                                      {MandatInventaireLocalStatut::valide, "valide"},
                                                      {MandatInventaireLocalStatut::refuse, "refuse"},
                                                      {MandatInventaireLocalStatut::clos, "clos"}});
    verifierTextes(&lireVenteSocieteStatut,
                   {{VenteSocieteStatut::valide, "valide"}, {VenteSocieteStatut::annulee, "annulee"}});
    verifierTextes(&lireFneCertificationLocaleStatut, {{FneCertificationLocaleStatut::succes, "succes"},
                                                       {FneCertificationLocaleStatut::erreur, "erreur"}});
    // This enum holds a kind of invoice rather than a status, and its words are English, unlike
    // the two results checked just above.
    verifierTextes(&lireFneCertificationLocaleInvoiceType, {{FneCertificationLocaleInvoiceType::sale, "sale"},
                                                            {FneCertificationLocaleInvoiceType::refund, "refund"}});
    // Only the open session and the reward still to use are named: any other
    // word closes the session or uses the reward.
    verifierTextes(&lireSessionSocieteStatut, {{SessionSocieteStatut::ouverte, "ouverte"}});
    verifierTextes(&lireClientRecompenseLocaleStatut, {{ClientRecompenseLocaleStatut::disponible, "disponible"}});
}

// Reading is an exact match on the whole text: changed case, surrounding blanks, a shortened word
// or a lengthened one each give nullopt instead of the nearest value.
TEST(ValeursDeclarees, unTexteInconnuNeDonneAucuneValeur)
{
    // The users' and the stores' vocabularies differ: neither reads the other's.
    for (const char *texte : {"", "AC", "ac ", " ac", "actif", "inactif", "a", "acc", "in\n"}) {
        SCOPED_TRACE(texte);
        // An empty text is one of the cases: it gives no value and does not fall back to the
        // column's default, which is "ac".
        EXPECT_EQ(lireUtilisateurLocalStatut(QString::fromUtf8(texte)), std::nullopt);
    }
    for (const char *texte : {"ac", "in", "Actif", "actifs", "archivé"}) {
        SCOPED_TRACE(texte);
        // "archivé" is not ASCII, so the literals are decoded as UTF-8; Latin-1 would hand the
        // reader a different, garbled word.
        EXPECT_EQ(lireMagasinLocalStatut(QString::fromUtf8(texte)), std::nullopt);
    }
    // The declared word is "en_attente": a space in place of the underscore is enough to make it
    // unknown.
    EXPECT_EQ(lireOutboxOpEtat(QStringLiteral("en attente")), std::nullopt);
}

// Ties the SQL side to the enum side: a default written in a table's declaration must be a word
// that the reader of the same column accepts.
TEST(ValeursDeclarees, leDefautDeLaColonneSeLitCommeUneValeurDeclaree)
{
    // Declared first because the table objects below are built on its database, and so destroyed
    // last.
    BaseTemporaire essai;
    BaseDeDonnees &base = essai.base();
    const UtilisateursLocauxTable utilisateurs(base);
    const MagasinsLocauxTable magasins(base);
    const OutboxOpsTable outbox(base);
    // The tables come from their declarations' own SQL, so the defaults under test are the
    // declared ones and not a copy kept in the test.
    for (const auto *table : {&UtilisateursLocauxTable::declaration(), &MagasinsLocauxTable::declaration(),
                              &OutboxOpsTable::declaration()})
        base.executerSql(table->creationSql());

    // None of the three inserts gives a status or a state, which leaves the column's default to
    // supply it.
    base.inserer(utilisateurs, UtilisateursLocauxCompanion::insert(QStringLiteral("u-1"), QStringLiteral("Awa"),
                                                                   QStringLiteral("awa")));
    base.inserer(magasins, MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Plateau")));
    base.inserer(outbox, OutboxOpsCompanion::insert(QStringLiteral("op-1"), QStringLiteral("client.creer"),
                                                    QStringLiteral("{}"), QDateTime::fromSecsSinceEpoch(0)));

    // The reader takes a view of text that belongs to a temporary row. Selecting and reading in
    // one expression keeps that row alive; a view kept for a later statement would dangle.
    EXPECT_EQ(lireUtilisateurLocalStatut(base.selectionner(utilisateurs).at(0).statut()), UtilisateurLocalStatut::ac);
    EXPECT_EQ(lireMagasinLocalStatut(base.selectionner(magasins).at(0).statut()), MagasinLocalStatut::actif);
    EXPECT_EQ(lireOutboxOpEtat(base.selectionner(outbox).at(0).etat()), OutboxOpEtat::en_attente);
}

// Each case puts one faulty column in an otherwise plain table and expects the generator to stop
// with code 1, name the line at fault and write no header.
TEST(ValeursDeclarees, uneListeFautiveEstRefuseeAvecSaLigne)
{
    struct Cas
    {
        // Label shown by the trace when the case fails.
        const char *nom;
        // The column's declaration exactly as it would stand in a tables file, without its
        // indentation.
        const char *colonne;
        // Start of the message expected right after the file name and line number; the generator
        // may print more after it.
        const char *message;
    };
    // Values are joined by bars, so "ac||in" holds an empty word in the middle and "ac|in|" one at
    // the end. Words also become C++ enumerators, which rules out a hyphen and a keyword such as
    // "new". In the last case the list itself is sound, but the default 'actif' is not part of it.
    const Cas cas[] = {
        {"sur un entier", "colonne n entier defaut 0 valeurs a|b", "seule une colonne texte"},
        {"sans liste", "colonne s texte valeurs", "valeurs sans liste"},
        {"une majuscule", "colonne s texte valeurs ac|In", "valeur invalide « In »"},
        {"un tiret", "colonne s texte valeurs en-cours|fini", "valeur invalide « en-cours »"},
        {"un mot-clé", "colonne s texte valeurs new|old", "valeur invalide « new »"},
        {"une valeur vide", "colonne s texte valeurs ac||in", "liste de valeurs incomplète « ac||in »"},
        {"une barre finale", "colonne s texte valeurs ac|in|", "liste de valeurs incomplète « ac|in| »"},
        {"deux fois", "colonne s texte valeurs ac|in|ac", "la valeur « ac » est déclarée deux fois"},
        {"un défaut hors liste", "colonne s texte defaut 'actif' valeurs ac|in", "le défaut 'actif' n'est pas"},
    };
    // One folder serves all the cases. A header written by one of them would stay there and fail
    // the later ones too, so the first failing trace is the one to read.
    QTemporaryDir dossier;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const FinGenerateur fin = lancerGenerateur(
            QStringLiteral(GENERATEUR_TABLES), dossier.filePath(QStringLiteral("essai.tables")),
            QByteArray("table t\n  colonne uuid texte\n  ") + c.colonne + "\n  cle uuid\n",
            {dossier.filePath(QStringLiteral("sortie")), QStringLiteral("essai.tables")});
        EXPECT_EQ(fin.code, 1);
        EXPECT_THAT(fin.erreurs, testing::HasSubstr(std::string("essai.tables:3: ") + c.message));
        // A refused declaration must leave no header behind, or a later build could pick up an
        // incomplete one.
        EXPECT_FALSE(QFile::exists(dossier.filePath(QStringLiteral("sortie/essai.h"))));
    }
}
