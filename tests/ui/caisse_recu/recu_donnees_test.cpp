/*
 * Checks how a stored sale becomes the strings of a receipt, and how that receipt reads as plain
 * text and names its PDF file. The first tests go through depuis(), which feeds
 * RecuDonnees::depuisVente a fixed sale with its lines, payments and reductions. The later ones
 * start from the ready-made receipt of recuEssai() and alter a field or two before reading the
 * text or the name. Dates are written in local time, so the test that covers them fixes the
 * process's time zone first.
 */
#include "tests/ui/caisse_recu/recu_essai.h"

#include "documents/fichier_prive.h"
#include "tests/support/impression.h"
#include "domain/monnaie.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// No decimals for one and two for the other, so the same stored 1234567 reads as 1 234 567 FCFA or
// 12 345,67 €.
const Monnaie fcfa(QStringLiteral("FCFA"), 0, QStringLiteral("XOF"));
const Monnaie euro(QStringLiteral("€"), 2, QStringLiteral("EUR"));

VenteLocale vente(qint64 monnaieRendue = 0, QDateTime venduLe = QDateTime(QDate(2025, 3, 5), QTime(9, 7)))
{
    // The total is deliberately far from the sum of the lines that depuis() adds (7 000 + 1 800):
    // finding 1 234 567 on the receipt shows that it comes from the sale and is not added up
    // again. It still agrees with its own parts, 1 046 243 before tax and 188 324 of tax.
    return VenteLocale({.uuid = QStringLiteral("v-1"),
                        .numero = QStringLiteral("MAG1-AB12-250305-0007"),
                        .sessionUuid = QStringLiteral("s-1"),
                        .magasinCode = QStringLiteral("MAG1"),
                        .deviseCode = QStringLiteral("XOF"),
                        .tauxDevise = 1,
                        .vendeurNom = QStringLiteral("Awa Kone"),
                        .totalMineur = 1234567,
                        .montantHtMineur = 1046243,
                        .montantTvaMineur = 188324,
                        .monnaieRendueMineur = monnaieRendue,
                        .remiseMineur = 500,
                        .statut = QStringLiteral("valide"),
                        .venduLe = std::move(venduLe),
                        .opUuid = QStringLiteral("op-1")});
}

VenteLigneLocale ligne(const char *libelle, qint64 quantiteMilli, qint64 totalMineur, bool offerte = false)
{
    // The label doubles as the uuid, so two lines of one receipt need different labels. The unit
    // price is the same 1000 whatever the total, as the receipt's lines show a quantity, a label
    // and a total.
    return VenteLigneLocale({.uuid = QString::fromUtf8(libelle),
                             .venteUuid = QStringLiteral("v-1"),
                             .produitUuid = QStringLiteral("p-1"),
                             .libelle = QString::fromUtf8(libelle),
                             .quantiteMilli = quantiteMilli,
                             .prixUnitaireMineur = 1000,
                             .remiseMineur = 0,
                             .tvaBp = 1800,
                             .totalMineur = totalMineur,
                             .offerte = offerte});
}

VentePaiementLocal paiement(const char *moyen, qint64 montantMineur)
{
    return VentePaiementLocal({.uuid = QString::fromUtf8(moyen),
                               .venteUuid = QStringLiteral("v-1"),
                               .moyenCode = QString::fromUtf8(moyen),
                               .montantMineur = montantMineur});
}

// The process's time zone for the life of the object.
class FuseauHoraire
{
public:
    // Both the value and whether it was set are kept, because qgetenv gives an empty array for an
    // unset variable as well as for an empty one. The C library rereads TZ on tzset(), hence the
    // call after the change.
    explicit FuseauHoraire(const char *zone) : _avant(qgetenv("TZ")), _defini(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // An unset variable is removed again rather than set to empty, which the C library would take
    // as a zone of its own. The second tzset() brings the restored zone into force for the tests
    // that follow.
    ~FuseauHoraire()
    {
        if (_defini)
            qputenv("TZ", _avant);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _avant;
    bool _defini;
};

RecuDonnees depuis(const Monnaie &monnaie, qint64 monnaieRendue = 0)
{
    // The map of means names "especes" and leaves "carte" out, to exercise the fallback to the
    // code. The width, the number of copies and the two FNE strings differ from what recuEssai()
    // holds by default, so a value that is not passed through shows up.
    return RecuDonnees::depuisVente(
        vente(monnaieRendue),
        {ligne("Riz parfume 5 kg", 2000, 7000), ligne("Huile de palme 1 L", 1500, 1800),
         ligne("Savon", 1000, 0, true)},
        {paiement("especes", 5000), paiement("carte", 3500)}, {{QStringLiteral("especes"), QStringLiteral("Espèces")}},
        {{.montantMineur = 300, .titre = QStringLiteral("3 savons pour 1 200")},
         {.montantMineur = 500, .titre = QStringLiteral("Remise")}},
        identiteEssai(), monnaie, QStringLiteral("58"), 3, QStringLiteral("FNE-001"), QStringLiteral("jeton"));
}

TEST(RecuDonnees, DepuisVenteEcritChaqueMontantDansLaMonnaie)
{
    const RecuDonnees recu = depuis(fcfa, 200);
    EXPECT_EQ(recu.numero, QStringLiteral("MAG1-AB12-250305-0007"));
    EXPECT_EQ(recu.dateHeure, QStringLiteral("05/03/2025 09:07"));
    // Quantities are stored in thousandths and lose their trailing zeros: 2000 gives "2", 1500
    // gives "1,5". An offered line gets "(offert)" after its label and OFFERT in place of an
    // amount of 0.
    EXPECT_EQ(recu.lignes,
              (std::vector<RecuDonnees::Ligne>{
                  {QStringLiteral("Riz parfume 5 kg"), QStringLiteral("2"), QStringLiteral("7\u202F000\u202FFCFA")},
                  {QStringLiteral("Huile de palme 1 L"), QStringLiteral("1,5"), QStringLiteral("1\u202F800\u202FFCFA")},
                  {QStringLiteral("Savon (offert)"), QStringLiteral("1"), QStringLiteral("OFFERT")}}));
    // Reductions are stored positive and written with a minus sign, in the order given.
    EXPECT_EQ(recu.reductions, (std::vector<RecuDonnees::Reduction>{
                                   {QStringLiteral("-300\u202FFCFA"), QStringLiteral("3 savons pour 1 200")},
                                   {QStringLiteral("-500\u202FFCFA"), QStringLiteral("Remise")}}));
    EXPECT_EQ(recu.total, QStringLiteral("1\u202F234\u202F567\u202FFCFA"));
    EXPECT_EQ(recu.tva, QStringLiteral("188\u202F324\u202FFCFA"));
    // The means' name; a means no longer listed keeps its code.
    EXPECT_EQ(recu.paiements, (std::vector<RecuDonnees::Paiement>{{QStringLiteral("5\u202F000\u202FFCFA"),
                                                                   QStringLiteral("Espèces")},
                                                                  {QStringLiteral("3\u202F500\u202FFCFA"),
                                                                   QStringLiteral("carte")}}));
    EXPECT_EQ(recu.monnaieRendue, QStringLiteral("200\u202FFCFA"));
    EXPECT_EQ(recu.identite, identiteEssai());
    EXPECT_EQ(recu.largeur, QStringLiteral("58"));
    EXPECT_EQ(recu.copies, 3);
    EXPECT_EQ(recu.referenceFne, QStringLiteral("FNE-001"));
    EXPECT_EQ(recu.tokenFne, QStringLiteral("jeton"));

    // The same sale with two decimals: the reduction of 500 becomes -5,00 and a single minor unit
    // of change 0,01, zeros filled in.
    const RecuDonnees enEuros = depuis(euro, 1);
    EXPECT_EQ(enEuros.total, QStringLiteral("12\u202F345,67\u202F€"));
    EXPECT_EQ(enEuros.reductions.back().montant, QStringLiteral("-5,00\u202F€"));
    EXPECT_EQ(enEuros.monnaieRendue, QStringLiteral("0,01\u202F€"));
}

TEST(RecuDonnees, LaMonnaieRendueNApparaitQueDesUneUniteMineure)
{
    struct Cas
    {
        const char *nom;
        qint64 rendue;
        std::optional<QString> attendue;
    };
    // One minor unit is the smallest change shown. Zero and negative amounts leave the field
    // without a value, and the text then has no "Monnaie rendue" row at all.
    const Cas cas[] = {
        {"aucune", 0, std::nullopt},
        {"negative", -5, std::nullopt},
        {"une unite", 1, QStringLiteral("1\u202FFCFA")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const RecuDonnees recu = depuis(fcfa, c.rendue);
        EXPECT_EQ(recu.monnaieRendue, c.attendue);
        EXPECT_EQ(recu.enTexte().contains(QStringLiteral("Monnaie rendue")), c.attendue.has_value());
    }
}

TEST(RecuDonnees, LaDateEstJourMoisAnneeHeureMinuteEnHeureLocale)
{
    struct Cas
    {
        const char *nom;
        QDateTime moment;
        QString attendu;
    };
    // One hour east of UTC all year round.
    const FuseauHoraire lagos("Africa/Lagos");
    // Built once the zone is in force, so that the local moments are made and read in the same
    // zone. In the last case 23:30 UTC on 31 December is 00:30 on 1 January in Lagos: day, month
    // and year all change. The year 925 stays at three digits while day and month are padded to
    // two.
    const Cas cas[] = {
        {"jour et mois sur deux chiffres", QDateTime(QDate(2025, 3, 5), QTime(9, 7)), QStringLiteral("05/03/2025 09:07")},
        {"fin de journee", QDateTime(QDate(2026, 11, 30), QTime(23, 59)), QStringLiteral("30/11/2026 23:59")},
        {"minuit", QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QStringLiteral("01/01/2026 00:00")},
        {"annee non completee", QDateTime(QDate(925, 6, 1), QTime(8, 0)), QStringLiteral("01/06/925 08:00")},
        {"moment UTC lu en heure locale", QDateTime(QDate(2025, 12, 31), QTime(23, 30), Qt::UTC),
         QStringLiteral("01/01/2026 00:30")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RecuDonnees::_dateHeure(c.moment), c.attendu);
    }
}

TEST(RecuDonnees, LeTexteEstLeRecuLigneParLigne)
{
    RecuDonnees recu = recuEssai();
    recu.referenceFne = QStringLiteral("FNE-2025-0001");
    recu.tokenFne = QStringLiteral("https://fne.exemple/verifier?t=AB12");
    // The whole text is compared, so a changed separator, space or row order fails here. Amounts
    // hold U+202F, both between thousands and before the currency, and an ordinary space in its
    // place would not match. The token is written out as text, where the PDF draws it as a QR
    // code.
    EXPECT_EQ(recu.enTexte(), QStringLiteral("Boutique Awa\n"
                                             "Cocody Riviera\n"
                                             "Rue des Jardins\n"
                                             "Tél : 0102030405\n"
                                             "awa@boutique.ci\n"
                                             "Reçu MAG1-AB12-250305-0007 - 05/03/2025 09:07\n"
                                             "--------------------------\n"
                                             "2 x Riz parfume 5 kg  7\u202F000\u202FFCFA\n"
                                             "1,5 x Huile de palme 1 L  1\u202F800\u202FFCFA\n"
                                             "1 x Savon (offert)  OFFERT\n"
                                             "Remise : -500\u202FFCFA\n"
                                             "--------------------------\n"
                                             "TOTAL : 8\u202F300\u202FFCFA\n"
                                             "dont TVA : 1\u202F266\u202FFCFA\n"
                                             "Espèces : 5\u202F000\u202FFCFA\n"
                                             "Carte : 3\u202F500\u202FFCFA\n"
                                             "Monnaie rendue : 200\u202FFCFA\n"
                                             "Facture normalisée FNE : FNE-2025-0001\n"
                                             "https://fne.exemple/verifier?t=AB12\n"
                                             "Édité par : Awa Kone\n"
                                             "Merci de votre visite !\n"));
}

TEST(RecuDonnees, LaFinDuTexteSuitLaCertificationLeVendeurEtLePied)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> reference;
        std::optional<QString> jeton;
        std::optional<QString> auteur;
        std::optional<QString> pied;
        QString fin;
    };
    // Each expected ending starts with these last two fixed rows. As endsWith() then covers
    // everything after the change, a stray row between it and the closing line would be caught.
    const QString paiements = QStringLiteral("Carte : 3\u202F500\u202FFCFA\nMonnaie rendue : 200\u202FFCFA\n");
    // The order after the payments is reference, token, seller, closing line, and a missing part
    // leaves no blank row. A ticket footer replaces the thanks; an empty footer or seller counts
    // as none, just like a missing one. A token without a reference is still written here, whereas
    // the PDF leaves it out.
    const Cas cas[] = {
        {"rien", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         paiements + QStringLiteral("Merci de votre visite !\n")},
        {"reference sans jeton", QStringLiteral("FNE-1"), std::nullopt, std::nullopt, std::nullopt,
         paiements + QStringLiteral("Facture normalisée FNE : FNE-1\nMerci de votre visite !\n")},
        {"jeton sans reference", std::nullopt, QStringLiteral("jeton-9"), std::nullopt, std::nullopt,
         paiements + QStringLiteral("jeton-9\nMerci de votre visite !\n")},
        {"pied de ticket apres le vendeur", std::nullopt, std::nullopt, QStringLiteral("Yao"),
         QStringLiteral("A bientot chez Awa"),
         paiements + QStringLiteral("Édité par : Yao\nA bientot chez Awa\n")},
        {"pied vide", std::nullopt, std::nullopt, QString(), QString(),
         paiements + QStringLiteral("Merci de votre visite !\n")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        RecuDonnees recu = recuEssai();
        recu.referenceFne = c.reference;
        recu.tokenFne = c.jeton;
        recu.identite.auteur = c.auteur;
        recu.identite.piedTicket = c.pied;
        EXPECT_TRUE(recu.enTexte().endsWith(c.fin)) << recu.enTexte().toStdString();
        EXPECT_EQ(recu.enTexte().contains(QStringLiteral("Facture normalisée FNE")), c.reference.has_value());
    }
}

TEST(RecuDonnees, LeVendeurMasqueNeFigurePasAuTexte)
{
    RecuDonnees recu = recuEssai();
    recu.identite.afficherVendeur = false;
    EXPECT_FALSE(recu.enTexte().contains(QStringLiteral("Edite par")));
}

TEST(RecuDonnees, LeNomDuFichierNeGardeQueLettresChiffresTiretsEtSoulignes)
{
    struct Cas
    {
        const char *nom;
        QString numero;
        QString fichier;
    };
    // A run of other characters becomes one hyphen: "../../" shrinks to a single "-", which
    // follows the one in "recu-" and gives "recu--etc-passwd.pdf". In the same way " É " between
    // CAISSE and 1 becomes one "-". Hyphens already in the number stay.
    const Cas cas[] = {
        {"numero de caisse", QStringLiteral("MAG1-AB12-250305-0007"), QStringLiteral("recu-MAG1-AB12-250305-0007.pdf")},
        {"barres", QStringLiteral("MAG/1\\AB12"), QStringLiteral("recu-MAG-1-AB12.pdf")},
        {"remontee de dossier", QStringLiteral("../../etc/passwd"), QStringLiteral("recu--etc-passwd.pdf")},
        {"espaces et accents", QStringLiteral("CAISSE É 1"), QStringLiteral("recu-CAISSE-1.pdf")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        RecuDonnees recu = recuEssai();
        recu.numero = c.numero;
        EXPECT_EQ(recu.nomFichier(), c.fichier);
        // The cleaned name must also pass the check applied to file names, which reports a refusal
        // by throwing. The task name is for reading, so it keeps the number as it is, slashes and
        // accents included.
        EXPECT_NO_THROW(verifierNomFichier(recu.nomFichier()));
        EXPECT_EQ(recu.nomTache(), QStringLiteral("Reçu ") + c.numero);
    }
}

} // namespace
