/*
 * Checks the way from a report's JSON to what is shown and exported. FormesRapport writes single
 * values, contenuRapport() turns the data into an ordered list of typed elements, and
 * texteRapport() and documentRapport() build the exports from that same list. Bar proportions,
 * period bounds and the offline banner are checked apart, on plain values. The helpers fix the
 * currency and the default grouping, so a case gives little more than a report key and its data.
 */
#include "tests/support/matchers.h"
#include "ui/rapports/contenu_rapport.h"
#include "ui/rapports/exports_rapport.h"
#include "ui/rapports/formes_rapport.h"
#include "ui/rapports/periode_rapport.h"
#include "ui/rapports/vues_rapport.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

// Shared by the cases below, which expect amounts of this default currency without decimals and
// followed by FCFA.
const FormesRapport fcfa(Monnaie::parDefaut());

// The grouping space Monnaie::formater writes, spelt "_" in the cases.
QString montant(const char *texte)
{
    return QString::fromUtf8(texte).replace(u'_', QChar(0x202F));
}

// The grouping has a default because only the sales test depends on it, for its section title and
// bar labels.
std::vector<ElementRapport> contenu(const char *cle, const Json &donnees, const char *groupe = "jour")
{
    return contenuRapport(QString::fromUtf8(cle), donnees, QString::fromUtf8(groupe), fcfa);
}

// Copies out the elements of one type in their order in the report. A type that does not occur
// gives an empty vector, which the dashboard test uses to show that a block is absent.
template<class T>
std::vector<T> seulement(const std::vector<ElementRapport> &elements)
{
    std::vector<T> resultat;
    for (const ElementRapport &element : elements)
        if (const auto *trouve = std::get_if<T>(&element))
            resultat.push_back(*trouve);
    return resultat;
}

TEST(FormesRapport, EcriventLesValeursCommeLeRapportLesMontre)
{
    struct Cas
    {
        const char *nom;
        QString obtenu;
        QString attendu;
    };
    // The JSON type decides the form: the integer 2 gives "2" while the real 3.0 gives "3,0", and
    // 1.5e7 is written out in groups. An amount is more lenient than a number written by n(): a
    // null amount counts as 0, whereas a sales report without its count is refused further down.
    const Cas cas[] = {
        {"1500.4 en FCFA sans décimale", fcfa.m(1500.4), montant("1_500\u202FFCFA")},
        {"un montant en texte", fcfa.m("2500"), montant("2_500\u202FFCFA")},
        {"un montant absent compte 0", fcfa.m(Json()), montant("0\u202FFCFA")},
        {"un entier", FormesRapport::n(2), QStringLiteral("2")},
        {"un grand entier en groupes", FormesRapport::n(1500), montant("1_500")},
        {"un réel entier garde ,0", FormesRapport::n(3.0), QStringLiteral("3,0")},
        {"un réel à la virgule", FormesRapport::n(12.5), QStringLiteral("12,5")},
        {"un grand réel reste sans exposant", FormesRapport::n(1.5e7), montant("15_000_000,0")},
        {"un texte inchangé", FormesRapport::n("411"), QStringLiteral("411")},
        {"une quantité réelle", FormesRapport::q(1.5), QStringLiteral("1,5")},
        {"une quantité en texte", FormesRapport::q("2"), QStringLiteral("2")},
        {"une quantité illisible compte 0", FormesRapport::q("beaucoup"), QStringLiteral("0")},
        {"une date-heure", FormesRapport::d("2026-03-14T09:05:00"), QStringLiteral("14/03/2026")},
        {"un compte", FormesRapport::a({{"compte", "411"}, {"libelle", "Clients"}}), QStringLiteral("411  Clients")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.obtenu, c.attendu);
    }
}

TEST(ContenuRapport, MeilleursProduitsEcritLaQuantiteReelleEtLeNombreEntier)
{
    // The rank comes from the position in the list, counted from 1. The first product mixes both
    // number types: the quantity 3.0 keeps its decimal, the count 2 has none, and the amount
    // 1500.4 loses its fraction.
    const auto lignes = seulement<LigneRapport>(
        contenu("top-ventes", {{"produits", {{{"libelle", "Riz"}, {"ca", 1500.4}, {"quantite", 3.0}, {"nombre_ventes", 2}},
                                             {{"libelle", "Huile"}, {"ca", 900}, {"quantite", 1}, {"nombre_ventes", 1}}}}}));
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0], (LigneRapport{QStringLiteral("1. Riz"), montant("1_500\u202FFCFA"),
                                       QStringLiteral("3,0 vendus - 2 ventes")}));
    EXPECT_EQ(lignes[1].intitule, QStringLiteral("2. Huile"));
}

TEST(ContenuRapport, VentesEtiquetteLesBarresSelonLeGroupementEtListeLaSerieALEnvers)
{
    // The bars follow the order of the series, oldest first, while the lines below them run from
    // the newest back.
    struct Cas
    {
        const char *groupe;
        Json serie;
        const char *section;
        std::vector<QString> etiquettes;
        std::vector<QString> lignes;
    };
    // The label is the last part of the period: "2026-02" gives "02" when grouped by month,
    // "2026-03-14" gives "14" when grouped by day.
    const Cas cas[] = {
        {"mois",
         Json::array({{{"periode", "2026-02"}, {"ca", 100}, {"nombre_ventes", 1}},
                      {{"periode", "2026-03"}, {"ca", 50}, {"nombre_ventes", 2}}}),
         "Par mois", {"02", "03"}, {"2026-03", "2026-02"}},
        {"jour",
         Json::array({{{"periode", "2026-03-14"}, {"ca", 100}, {"nombre_ventes", 1}},
                      {{"periode", "2026-03-15"}, {"ca", 50}, {"nombre_ventes", 2}}}),
         "Par jour", {"14", "15"}, {"2026-03-15", "2026-03-14"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.groupe);
        const auto elements = contenu("ventes",
                                      {{"chiffre_affaires", 150}, {"nombre_ventes", 3}, {"panier_moyen", 50},
                                       {"tva", 0}, {"serie", c.serie}},
                                      c.groupe);
        EXPECT_EQ(seulement<SectionRapport>(elements), std::vector<SectionRapport>{{QString::fromUtf8(c.section)}});
        const auto barres = seulement<BarresRapport>(elements);
        // Stops the test here if the chart is missing, as barres[0] is read next.
        ASSERT_EQ(barres.size(), 1u);
        std::vector<QString> etiquettes;
        for (const auto &barre : barres[0].barres)
            etiquettes.push_back(barre.first);
        EXPECT_EQ(etiquettes, c.etiquettes);
        std::vector<QString> lignes;
        for (const LigneRapport &ligne : seulement<LigneRapport>(elements))
            lignes.push_back(ligne.intitule);
        EXPECT_EQ(lignes, c.lignes);
        // The first line is the last entry of the series, the one with two sales, which confirms
        // that the details are reversed together with the titles.
        EXPECT_EQ(seulement<LigneRapport>(elements).front().detail, QStringLiteral("2 ventes"));
    }
}

TEST(ContenuRapport, StockCritiqueSansProduitNeMontreQueSonTexte)
{
    // An explicit array is needed, because an empty pair of braces would not be read as a list by
    // the JSON library.
    const auto elements = contenu("stock-alerte", {{"produits", Json::array()}});
    EXPECT_EQ(elements, std::vector<ElementRapport>{TexteVideRapport{QStringLiteral("Aucun produit sous son seuil d'alerte.")}});
    // Without a date range the title is followed directly by the blank line. The sentence shown
    // for an empty list is for the screen and does not go into the text.
    EXPECT_EQ(texteRapport(QStringLiteral("Stock critique"), std::nullopt, elements), QStringLiteral("Stock critique\n\n"));
}

TEST(ContenuRapport, TableauDeBordNeMontreQueSesBlocsPresents)
{
    // Only the day block is required; the data leaves out the rest to show that no empty chart or
    // section title is made for it. The alert count stands outside the stock map but joins the
    // stock tiles as the third one.
    const auto elements = contenu("tableau-de-bord", {{"jour", {{"chiffre_affaires", 1000}, {"nombre_ventes", 4},
                                                               {"panier_moyen", 250}}},
                                                      {"stock", {{"valeur", 5000}, {"produits_actifs", 12}}},
                                                      {"stock_alerte", 3}});
    EXPECT_EQ(seulement<KpiRapport>(elements),
              (std::vector<KpiRapport>{
                  {{{"CA du jour", montant("1_000\u202FFCFA")}, {"Ventes", "4"}, {"Panier moyen", montant("250\u202FFCFA")}}},
                  {{{"Valeur du stock", montant("5_000\u202FFCFA")}, {"Produits actifs", "12"}, {"Stock critique", "3"}}}}));
    EXPECT_TRUE(seulement<BarresRapport>(elements).empty());
    EXPECT_TRUE(seulement<SectionRapport>(elements).empty());
}

// A missing key, a wrong type and a wrong nesting all have to end in the same refusal, with one
// code and one message, so that a caller has a single error to handle.
TEST(ContenuRapport, UneCarteMalFormeeEstRefuseeSansPlanter)
{
    struct Cas
    {
        const char *nom;
        const char *cle;
        Json donnees;
    };
    // The limits differ from field to field. A journal debit given as the text "10" is refused
    // although m() accepts the text "2500", and an amount may be absent but may not be a map.
    const Cas cas[] = {
        {"pas une carte", "marges", Json::array()},
        {"le jour toujours présent manque", "tableau-de-bord", Json::object()},
        {"le jour n'est pas une carte", "tableau-de-bord", {{"jour", 5}}},
        {"une liste qui n'en est pas une", "marges", {{"produits", "aucun"}}},
        {"un élément de liste qui n'est pas une carte", "marges", {{"produits", {1, 2}}}},
        {"un libellé qui n'est pas un texte", "marges", {{"produits", {{{"libelle", 12}, {"taux_marge", 1}}}}}},
        {"un nombre écrit par n() manque", "ventes", {{"serie", Json::array()}}},
        {"une barre sans valeur numérique", "ventes",
         {{"nombre_ventes", 1}, {"serie", {{{"periode", "2026-03-01"}, {"ca", "beaucoup"}, {"nombre_ventes", 1}}}}}},
        {"un montant qui est une carte", "compta-tva", {{"tva_collectee", Json::object()}}},
        {"le meilleur mois manque", "benefices", {{"taux_global", 1.0}}},
        {"un bloc d'exploitation manque", "compte-exploitation", {{"mois_actuel", Json::object()}}},
        {"une pièce sans lignes", "compta-journal", {{"pieces", {{{"piece", "P1"}, {"date", "2026-03-01"}, {"libelle", "x"}}}}}},
        {"un débit qui n'est pas un nombre", "compta-journal",
         {{"pieces", {{{"piece", "P1"}, {"date", "2026-03-01"}, {"libelle", "x"},
                       {"lignes", {{{"compte", "411"}, {"libelle", "C"}, {"debit", "10"}}}}}}}}},
        {"un jour de dépense qui n'est pas un texte", "depenses-periode", {{"jours", {{{"jour", 3}, {"nombre", 1}}}}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The call is wrapped in a lambda so that the matcher makes it and can catch what it
        // throws.
        EXPECT_THAT([&] { contenu(c.cle, c.donnees); }, LeveRefus("rapport_malforme", "Rapport indisponible."));
    }
}

TEST(ContenuRapport, UneCleSansMiseEnPageNeDonneRien)
{
    // An unknown key is not malformed data: it gives an empty list and throws nothing.
    EXPECT_TRUE(contenu("inconnu", Json::object()).empty());
}

// A bar's share is its value divided by the highest one, kept between 0.02 and 1.
TEST(ProportionsBarres, RestentEntreDeuxCentiemesEtLaPleineHauteur)
{
    struct Cas
    {
        const char *nom;
        std::vector<double> valeurs;
        std::vector<double> attendues;
    };
    // With 50 and 100 the shares are 0.5 and 1. A value of zero or below keeps the minimum of
    // 0.02, so its bar stays visible. When no value is above zero they all take that minimum, and
    // there is no division by a zero maximum.
    const Cas cas[] = {
        {"tout à zéro", {0, 0, 0}, {0.02, 0.02, 0.02}},
        {"moitié et plein", {50, 100}, {0.5, 1.0}},
        {"zéro et négatif gardent un trait", {100, 0, -30}, {1.0, 0.02, 0.02}},
        {"tout négatif", {-5, -10}, {0.02, 0.02}},
        {"aucune barre", {}, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BarresRapport barres;
        // The label plays no part in the proportions, so one text serves for each bar.
        for (double valeur : c.valeurs)
            barres.barres.emplace_back(QStringLiteral("x"), valeur);
        EXPECT_EQ(proportionsBarres(barres), c.attendues);
        const GraphiqueBarres graphique(barres);
        // A chart without bars takes no height, so it leaves no gap in the report.
        EXPECT_EQ(graphique.height(), c.valeurs.empty() ? 0 : 130);
    }
}

TEST(BornesPeriode, Le15Mars2026)
{
    struct Cas
    {
        const char *nom;
        PeriodeRapport periode;
        std::optional<PlageDates> plage;
        QDate du;
        QDate au;
    };
    // The current day is passed in, so the expected bounds do not depend on the day the test runs.
    const QDate jour(2026, 3, 15);
    // Both bounds are included: seven days ending on the 15th start on the 9th, six days earlier.
    // The month and the year start on their first day but stop today, not at their end. A custom
    // period without a range falls back to today alone, and with one it is taken as given, even
    // across a new year.
    const Cas cas[] = {
        {"aujourd'hui", PeriodeRapport::aujourdhui, std::nullopt, jour, jour},
        {"7 jours, aujourd'hui compris", PeriodeRapport::sept, std::nullopt, QDate(2026, 3, 9), jour},
        {"ce mois", PeriodeRapport::mois, std::nullopt, QDate(2026, 3, 1), jour},
        {"cette année", PeriodeRapport::annee, std::nullopt, QDate(2026, 1, 1), jour},
        {"personnalisée sans plage", PeriodeRapport::perso, std::nullopt, jour, jour},
        {"personnalisée", PeriodeRapport::perso, PlageDates{QDate(2025, 12, 1), QDate(2026, 1, 31)}, QDate(2025, 12, 1),
         QDate(2026, 1, 31)},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(bornesPeriode(c.periode, jour, c.plage), (PlageDates{c.du, c.au}));
    }
    // Seven days across the change to summer time stay seven calendar days.
    EXPECT_EQ(bornesPeriode(PeriodeRapport::sept, QDate(2026, 3, 31), std::nullopt).debut, QDate(2026, 3, 25));
    // Year first and padded with zeros, unlike the day/month/year order that the reports show.
    EXPECT_EQ(dateParametre(QDate(2026, 3, 9)), QStringLiteral("2026-03-09"));
}

TEST(ExportsRapport, LeTexteDesMargesSuitLesTuilesPuisLesProduits)
{
    // Holds both kinds of element that the text export writes here, three tiles and two product
    // lines.
    const auto elements = contenu("marges", {{"chiffre_affaires", 10000}, {"marge", 2500}, {"taux_marge", 25.0},
                                             {"produits", {{{"libelle", "Riz"}, {"marge", 2000}, {"taux_marge", 40.0}, {"ca", 5000}},
                                                           {{"libelle", "Huile"}, {"marge", 500}, {"taux_marge", 10.0}, {"ca", 5000}}}}});
    const PlageDates mars{QDate(2026, 3, 1), QDate(2026, 3, 15)};
    // Tiles and products are written alike, as a label and a value. The detail of a product, its
    // rate and turnover, is left out, and the date line appears because a range is given.
    EXPECT_EQ(texteRapport(QStringLiteral("Marges"), mars, elements),
              montant("Marges\n"
                      "Du 01/03/2026 au 15/03/2026\n"
                      "\n"
                      "CA : 10_000\u202FFCFA\n"
                      "Marge : 2_500\u202FFCFA\n"
                      "Taux : 25,0 %\n"
                      "Riz : 2_000\u202FFCFA\n"
                      "Huile : 500\u202FFCFA\n"));
}

TEST(ExportsRapport, LeDocumentSansLigneNAQueSesTotaux)
{
    // This report has tiles only. They become the totals of the document, and the table gets
    // neither headers nor rows.
    const auto tva = contenu("compta-tva", {{"tva_collectee", 1800}, {"tva_deductible", 300}, {"tva_a_payer", 1500}});
    const DocumentSimple document = documentRapport(IdentiteDoc{}, QStringLiteral("TVA"),
                                                    PlageDates{QDate(2026, 3, 1), QDate(2026, 3, 15)}, {}, tva);
    EXPECT_TRUE(document.entetes.isEmpty());
    EXPECT_TRUE(document.lignes.empty());
    EXPECT_EQ(document.totaux.size(), 3u);
    EXPECT_EQ(document.sousTitre, QStringLiteral("Du 01/03/2026 au 15/03/2026"));
    // The default origin stands for figures that are not offline, so no note about the data is
    // added.
    EXPECT_TRUE(document.infos.empty());

    // The amounts are left out on purpose: they count as 0 and give "4 % sur 0 FCFA". The integer
    // rate 4 is written without ",0".
    const auto marges = contenu("marges", {{"taux_marge", 1}, {"produits", {{{"libelle", "Riz"}, {"taux_marge", 4}}}}});
    const DocumentSimple avecLignes = documentRapport(IdentiteDoc{}, QStringLiteral("Marges"), std::nullopt,
                                                      {true, true, QDateTime(QDate(2026, 3, 14), QTime(9, 5))}, marges);
    EXPECT_EQ(avecLignes.entetes, (QStringList{"Libellé", "Détail", "Valeur"}));
    EXPECT_EQ(avecLignes.lignes, (std::vector<QStringList>{{"Riz", montant("4 % sur 0\u202FFCFA"), montant("0\u202FFCFA")}}));
    // Columns count from 0, so 2 is the value column.
    EXPECT_EQ(avecLignes.colonnesDroite, std::set<int>{2});
    EXPECT_FALSE(avecLignes.sousTitre);
    // The note gives the day of the synchronisation without its time; the banner tested below
    // gives both.
    EXPECT_EQ(avecLignes.infos, (PairesTexte{{"Données", "calculées sur cet ordinateur (synchro du 14/03/2026)"}}));
}

TEST(ExportsRapport, LeBandeauHorsLigneDitDOuViennentLesChiffres)
{
    const QDateTime le(QDate(2026, 3, 14), QTime(9, 5));
    struct Cas
    {
        const char *nom;
        OrigineRapport origine;
        std::optional<QString> attendu;
    };
    // The first flag alone decides whether there is a banner: the server case has a date too and
    // yields none. The second then chooses between figures computed on this computer and a kept
    // copy of the last known ones.
    const Cas cas[] = {
        {"du serveur", {false, false, le}, std::nullopt},
        {"calculés sur l'appareil", {true, true, le},
         QStringLiteral("Hors ligne : chiffres calculés sur cet ordinateur avec les données synchronisées le 14/03/2026 à "
                        "09:05 (plus les ventes de cet appareil).")},
        {"copie gardée", {true, false, le}, QStringLiteral("Hors ligne : derniers chiffres connus, du 14/03/2026 à 09:05.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(texteHorsLigne(c.origine), c.attendu);
    }
}

} // namespace
