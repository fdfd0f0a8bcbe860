/*
 * Turns the data of one report into a flat list of display items: tiles, section titles, rows,
 * bars or a sentence. contenuRapport finds the report's key in a table and runs the matching
 * method on a Contenu, which holds the data, the grouping and the formatter. The methods append to
 * the shared items, so the order of their calls is the order of the result. Totals, rates and
 * shares are taken from the data as delivered; nothing is recomputed or sorted here.
 */
#include "ui/rapports/contenu_rapport.h"

#include "domain/format_fr.h"
#include "ui/rapports/formes_rapport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>

using Json = nlohmann::ordered_json;
using F = FormesRapport;

namespace {

using Elements = std::vector<ElementRapport>;

// Builds the items of one report key.
class Contenu
{
public:
    // The three arguments are kept by reference, so this object must not outlive the call that
    // made it; contenuRapport creates, uses and drops it within one call.
    Contenu(const Json &donnees, const QString &groupe, const FormesRapport &formes)
        : d(donnees)
        , groupe(groupe)
        , f(formes)
    {
        // Checked before any method runs, since they all look up keys in d, and present() uses it
        // as an object without a check of its own.
        if (!d.is_object())
            F::malforme();
    }

    const Json &d;
    const QString &groupe;
    const FormesRapport &f;
    Elements items;

    // Each call adds one separate group of tiles, so two calls in a row give two groups, not one
    // longer group.
    void tuiles(std::vector<std::pair<QString, QString>> chiffres) { items.push_back(KpiRapport{std::move(chiffres)}); }
    void section(const QString &titre) { items.push_back(SectionRapport{titre}); }
    void ligne(QString intitule, QString valeur, std::optional<QString> detail = std::nullopt)
    {
        items.push_back(LigneRapport{std::move(intitule), std::move(valeur), std::move(detail)});
    }
    // One bar per element: its label from etiquette, its value from the number valeur.
    void barres(const Json &liste, const std::function<QString(const Json &)> &etiquette, const char *valeur)
    {
        // The value is taken as a plain number, without the money formatter, as it gives a bar its
        // size. An empty list still adds a chart, with no bars.
        BarresRapport graphique;
        for (const Json &e : liste)
            graphique.barres.emplace_back(etiquette(e), F::nombre(e, valeur));
        items.push_back(std::move(graphique));
    }
    // Not static, unlike n, c, q and l, because it goes through this report's formatter.
    QString m(const Json &objet, const char *cle) const { return f.m(F::membre(objet, cle)); }
    static QString n(const Json &objet, const char *cle) { return F::n(F::membre(objet, cle)); }
    static QString c(const Json &objet, const char *cle, const QString &singulier)
    {
        return F::compte(F::membre(objet, cle), singulier);
    }
    static QString q(const Json &objet, const char *cle) { return F::q(F::membre(objet, cle)); }
    static const Json &l(const Json &objet, const char *cle) { return F::liste(objet, cle); }
    // The order matters: on a constant object, reading a missing key with brackets is undefined,
    // so contains must come first. A key set to null counts as absent.
    bool present(const char *cle) const { return d.contains(cle) && !d[cle].is_null(); }

    // The accounting lists: account and amount, no detail.
    void comptes(const char *cle)
    {
        for (const Json &e : l(d, cle))
            ligne(F::a(e), m(e, "montant"));
    }
    // The balance's and the balance sheet's third tile.
    std::pair<QString, QString> equilibre() const
    {
        // Only a true boolean reads "Oui"; false, null, a number or a text reads "NON". The type
        // is tested first because get<bool> throws on another type.
        const Json &valeur = F::membre(d, "equilibre");
        return {QStringLiteral("Équilibre"),
                valeur.is_boolean() && valeur.get<bool>() ? QStringLiteral("Oui") : QStringLiteral("NON")};
    }

    void tableauDeBord()
    {
        // The day's figures are read without a test, while the month, the stock, the seven days
        // and the products each appear only when their key is present.
        const Json &jour = F::bloc(d, "jour");
        tuiles({{QStringLiteral("CA du jour"), m(jour, "chiffre_affaires")},
                {QStringLiteral("Ventes"), n(jour, "nombre_ventes")},
                {QStringLiteral("Panier moyen"), m(jour, "panier_moyen")}});
        if (present("mois")) {
            const Json &mois = F::bloc(d, "mois");
            tuiles({{QStringLiteral("CA du mois"), m(mois, "chiffre_affaires")},
                    {QStringLiteral("Ventes du mois"), n(mois, "nombre_ventes")},
                    {QStringLiteral("Panier moyen"), m(mois, "panier_moyen")}});
        }
        if (present("stock")) {
            const Json &stock = F::bloc(d, "stock");
            std::vector<std::pair<QString, QString>> chiffres = {
                {QStringLiteral("Valeur du stock"), m(stock, "valeur")},
                {QStringLiteral("Produits actifs"), n(stock, "produits_actifs")}};
            // This count sits beside the stock block in the data, not inside it, yet it is shown
            // as a third stock tile. Without the stock block it is not shown, even when present.
            if (present("stock_alerte"))
                chiffres.emplace_back(QStringLiteral("Stock critique"), n(d, "stock_alerte"));
            tuiles(std::move(chiffres));
        }
        if (present("sept_jours")) {
            section(QStringLiteral("7 derniers jours"));
            // Keeps what follows the eighth character, the day of a full date: "2025-03-07" gives
            // "07".
            barres(l(d, "sept_jours"), [](const Json &e) { return F::texte(e, "periode").mid(8); }, "ca");
        }
        if (present("top_produits")) {
            section(QStringLiteral("Meilleurs produits du mois"));
            for (const Json &e : l(d, "top_produits"))
                ligne(F::texte(e, "libelle"), m(e, "ca"), n(e, "quantite") + QStringLiteral(" vendus"));
        }
    }

    void ventes()
    {
        tuiles({{QStringLiteral("Chiffre d'affaires"), m(d, "chiffre_affaires")},
                {QStringLiteral("Ventes"), n(d, "nombre_ventes")},
                {QStringLiteral("Panier moyen"), m(d, "panier_moyen")}});
        tuiles({{QStringLiteral("TVA collectée"), m(d, "tva")}});
        // Any grouping other than "mois" is titled as daily. The grouping decides this title
        // alone; the labels of the bars go by the text of each period.
        section(groupe == QStringLiteral("mois") ? QStringLiteral("Par mois") : QStringLiteral("Par jour"));
        const Json &serie = l(d, "serie");
        barres(serie,
               [](const Json &e) {
                   // The length tells a month from a day: "2025-03" has 7 characters and gives
                   // "03", "2025-03-07" has 10 and gives "07".
                   const QString periode = F::texte(e, "periode");
                   return periode.size() < 8 ? periode.mid(5) : periode.mid(8);
               },
               "ca");
        // The rows run backwards through the series that the bars follow forwards, so its last
        // period comes first in the rows.
        for (auto e = serie.rbegin(); e != serie.rend(); ++e)
            ligne(F::texte(*e, "periode"), m(*e, "ca"), c(*e, "nombre_ventes", QStringLiteral("vente")));
    }

    void topVentes()
    {
        // The rank is the position in the delivered list, from 1. Two products with equal sales
        // still get different ranks.
        int rang = 0;
        for (const Json &e : l(d, "produits"))
            ligne(QString::number(++rang) + QStringLiteral(". ") + F::texte(e, "libelle"), m(e, "ca"),
                  c(e, "quantite", QStringLiteral("vendu")) + QStringLiteral(" - ") + c(e, "nombre_ventes", QStringLiteral("vente")));
    }

    void marges()
    {
        tuiles({{QStringLiteral("CA"), m(d, "chiffre_affaires")},
                {QStringLiteral("Marge"), m(d, "marge")},
                {QStringLiteral("Taux"), n(d, "taux_marge") + QStringLiteral(" %")}});
        section(QStringLiteral("Par produit"));
        // The row's main figure is the margin; the rate and the sales it relates to go into the
        // detail.
        for (const Json &e : l(d, "produits"))
            ligne(F::texte(e, "libelle"), m(e, "marge"), n(e, "taux_marge") + QStringLiteral(" % sur ") + m(e, "ca"));
    }

    void benefices()
    {
        tuiles({{QStringLiteral("CA"), m(d, "ca_total")},
                {QStringLiteral("Marge"), m(d, "marge_totale")},
                {QStringLiteral("Taux"), n(d, "taux_global") + QStringLiteral(" %")}});
        // The best month comes named in the data; it is not searched for among the months below.
        const Json &meilleur = F::bloc(d, "meilleur_mois");
        tuiles({{QStringLiteral("Meilleur mois"), F::texte(meilleur, "nom")},
                {QStringLiteral("Marge du mois"), m(meilleur, "marge")}});
        const Json &mois = l(d, "mois");
        // Three letters keep the labels narrow: "janvier" gives "jan". The rows below carry the
        // full name.
        barres(mois, [](const Json &e) { return F::texte(e, "nom").left(3); }, "marge");
        for (const Json &e : mois)
            ligne(F::texte(e, "nom"), m(e, "marge"),
                  QStringLiteral("CA ") + m(e, "ca") + QStringLiteral(" - ") + n(e, "taux") + QStringLiteral(" %"));
    }

    void paiements()
    {
        tuiles({{QStringLiteral("Total encaissé"), m(d, "total")}});
        for (const Json &e : l(d, "moyens"))
            ligne(F::texte(e, "moyen"), m(e, "montant"),
                  c(e, "nombre", QStringLiteral("paiement")) + QStringLiteral(" - ") + n(e, "part") + QStringLiteral(" %"));
    }

    void vendeurs()
    {
        for (const Json &e : l(d, "vendeurs"))
            ligne(F::texte(e, "nom"), m(e, "ca"),
                  c(e, "nombre_ventes", QStringLiteral("vente")) + QStringLiteral(" - panier ") + m(e, "panier_moyen"));
    }

    void stockActuel()
    {
        tuiles({{QStringLiteral("Valeur du stock"), m(d, "valeur_stock")},
                {QStringLiteral("Produits"), n(d, "nombre_produits")}});
        for (const Json &e : l(d, "produits"))
            ligne(F::texte(e, "libelle"), m(e, "valeur"), QStringLiteral("stock ") + q(e, "stock"));
    }

    void stockAlerte()
    {
        const Json &produits = l(d, "produits");
        // An empty list is a normal answer here and gets a sentence instead of a blank report. The
        // return keeps that sentence the sole item.
        if (produits.empty()) {
            items.push_back(TexteVideRapport{QStringLiteral("Aucun produit sous son seuil d'alerte.")});
            return;
        }
        // Both figures are quantities: the stock is the row's value and the threshold its detail,
        // with no money amount.
        for (const Json &e : produits)
            ligne(F::texte(e, "libelle"), q(e, "stock"), QStringLiteral("seuil ") + q(e, "seuil"));
    }

    void tresorerie()
    {
        // Receivables and debts go into separate groups, each pairing an amount with its number of
        // documents, so the two sides are not mixed in one group.
        tuiles({{QStringLiteral("Créances (à encaisser)"), m(d, "creances_total")},
                {QStringLiteral("Ventes à crédit"), n(d, "creances_nombre")}});
        tuiles({{QStringLiteral("Dettes (à payer)"), m(d, "dettes_total")},
                {QStringLiteral("Bons à payer"), n(d, "dettes_nombre")}});
        section(QStringLiteral("Ce mois-ci"));
        tuiles({{QStringLiteral("Encaissements"), m(d, "encaissements_mois")},
                {QStringLiteral("Fournisseurs"), m(d, "paiements_fournisseurs_mois")}});
        tuiles({{QStringLiteral("Dépenses"), m(d, "depenses_mois")}, {QStringLiteral("Solde"), m(d, "solde_mois")}});
    }

    void compteExploitation()
    {
        // The order of this table is the order of the sections. All three blocks are read without
        // a presence test, unlike the optional parts of tableauDeBord.
        const std::pair<const char *, QString> blocs[] = {{"mois_actuel", QStringLiteral("Mois en cours")},
                                                          {"mois_precedent", QStringLiteral("Mois précédent")},
                                                          {"global", QStringLiteral("Depuis le début")}};
        for (const auto &[cle, titre] : blocs) {
            const Json &b = F::bloc(d, cle);
            section(titre);
            tuiles({{QStringLiteral("CA"), m(b, "chiffre_affaires")},
                    {QStringLiteral("Marge"), m(b, "marge")},
                    {QStringLiteral("Charges"), m(b, "charges")}});
            tuiles({{QStringLiteral("Résultat"), m(b, "resultat")}, {QStringLiteral("Ventes"), n(b, "nombre_ventes")}});
        }
    }

    // Serves two reports that differ in the name of their list and in how a row is titled: by the
    // category's label or by the formatted day. The table of constructions supplies both.
    void depenses(const char *cle, const std::function<QString(const Json &)> &intitule)
    {
        tuiles({{QStringLiteral("Total des dépenses"), m(d, "total")}});
        for (const Json &e : l(d, cle))
            ligne(intitule(e), m(e, "total"), c(e, "nombre", QStringLiteral("dépense")));
    }

    void journal()
    {
        tuiles({{QStringLiteral("Total débit"), m(d, "total_debit")}, {QStringLiteral("Total crédit"), m(d, "total_credit")}});
        const QString tiret = QStringLiteral("  -  ");
        // Each entry gives a section title made of its number, date and label, followed by its
        // lines as rows.
        for (const Json &piece : l(d, "pieces")) {
            section(n(piece, "piece") + tiret + F::d(F::membre(piece, "date")) + tiret + F::texte(piece, "libelle"));
            const Json &lignes = F::membre(piece, "lignes");
            // An entry whose lines are not an array, null included, is treated as malformed rather
            // than shown as a title with no rows. An empty array is accepted.
            if (!lignes.is_array())
                F::malforme();
            for (const Json &e : l(piece, "lignes")) {
                // A row shows one side only. A debit above 0 is written with "D"; anything else
                // shows the credit with "C", so a line with debit 0 and credit 150 reads as a
                // credit of 150, and a line with both at 0 as a credit of 0.
                const bool debit = F::nombre(e, "debit") > 0;
                ligne(F::a(e), debit ? QStringLiteral("D ") + m(e, "debit") : QStringLiteral("C ") + m(e, "credit"));
            }
        }
    }

    void balance()
    {
        // The third tile repeats the data's own flag; the two totals beside it are not compared
        // here.
        tuiles({{QStringLiteral("Total débit"), m(d, "total_debit")},
                {QStringLiteral("Total crédit"), m(d, "total_credit")},
                equilibre()});
        for (const Json &e : l(d, "comptes"))
            ligne(F::a(e), m(e, "solde"), QStringLiteral("D ") + m(e, "debit") + QStringLiteral(" - C ") + m(e, "credit"));
    }

    void resultat()
    {
        tuiles({{QStringLiteral("Produits"), m(d, "total_produits")},
                {QStringLiteral("Charges"), m(d, "total_charges")},
                {QStringLiteral("Résultat net"), m(d, "resultat_net")}});
        section(QStringLiteral("Produits"));
        // The list's key is the same word as the section title, but the total above comes from its
        // own key and is not the sum of these rows.
        comptes("produits");
        section(QStringLiteral("Charges"));
        comptes("charges");
    }

    void bilan()
    {
        tuiles({{QStringLiteral("Total actif"), m(d, "total_actif")},
                {QStringLiteral("Total passif"), m(d, "total_passif")},
                equilibre()});
        section(QStringLiteral("Actif"));
        comptes("actif");
        section(QStringLiteral("Passif"));
        comptes("passif");
    }

    void tva()
    {
        // The amount to pay is read from its own key, not worked out from the two others.
        tuiles({{QStringLiteral("TVA collectée"), m(d, "tva_collectee")},
                {QStringLiteral("TVA déductible"), m(d, "tva_deductible")},
                {QStringLiteral("TVA à payer"), m(d, "tva_a_payer")}});
    }

    void achatsFournisseurs()
    {
        tuiles({{QStringLiteral("Total achats TTC"), m(d, "total_ttc")}});
        // The delivery notes are counted without agreement of the word, "BL" being an
        // abbreviation. The amount with tax is the row's value and the one without tax goes into
        // the detail.
        for (const Json &e : l(d, "fournisseurs"))
            ligne(F::texte(e, "nom"), m(e, "montant_ttc"),
                  n(e, "nombre_bl") + QStringLiteral(" BL - HT ") + m(e, "montant_ht"));
    }
};

using Construction = void (*)(Contenu &);

// Links a report key to the method that builds it. A new report needs its method and an entry
// here; without the entry its key gives an empty result.
const std::map<QString, Construction> &constructions()
{
    // The lambdas must capture nothing, as only then do they convert to the plain function
    // pointers stored here. The two expense entries pass their list and row title inside their own
    // lambda for that reason. The map is built once, at the first call.
    static const std::map<QString, Construction> table = {
        {QStringLiteral("tableau-de-bord"), [](Contenu &c) { c.tableauDeBord(); }},
        {QStringLiteral("ventes"), [](Contenu &c) { c.ventes(); }},
        {QStringLiteral("top-ventes"), [](Contenu &c) { c.topVentes(); }},
        {QStringLiteral("marges"), [](Contenu &c) { c.marges(); }},
        {QStringLiteral("benefices"), [](Contenu &c) { c.benefices(); }},
        {QStringLiteral("paiements"), [](Contenu &c) { c.paiements(); }},
        {QStringLiteral("vendeurs"), [](Contenu &c) { c.vendeurs(); }},
        {QStringLiteral("stock-actuel"), [](Contenu &c) { c.stockActuel(); }},
        {QStringLiteral("stock-alerte"), [](Contenu &c) { c.stockAlerte(); }},
        {QStringLiteral("tresorerie"), [](Contenu &c) { c.tresorerie(); }},
        {QStringLiteral("compte-exploitation"), [](Contenu &c) { c.compteExploitation(); }},
        {QStringLiteral("depenses-categories"),
         [](Contenu &c) { c.depenses("categories", [](const Json &e) { return F::texte(e, "libelle"); }); }},
        {QStringLiteral("depenses-periode"),
         [](Contenu &c) { c.depenses("jours", [](const Json &e) { return F::d(F::membre(e, "jour")); }); }},
        {QStringLiteral("compta-journal"), [](Contenu &c) { c.journal(); }},
        {QStringLiteral("compta-balance"), [](Contenu &c) { c.balance(); }},
        {QStringLiteral("compta-resultat"), [](Contenu &c) { c.resultat(); }},
        {QStringLiteral("compta-bilan"), [](Contenu &c) { c.bilan(); }},
        {QStringLiteral("compta-tva"), [](Contenu &c) { c.tva(); }},
        {QStringLiteral("achats-fournisseurs"), [](Contenu &c) { c.achatsFournisseurs(); }},
    };
    return table;
}

} // namespace

std::vector<ElementRapport> contenuRapport(const QString &cle, const Json &donnees, const QString &groupe,
                                           const FormesRapport &formes)
{
    // Built before the key is looked up, so data that is not an object is refused even for an
    // unknown key.
    Contenu contenu(donnees, groupe, formes);
    const auto trouve = constructions().find(cle);
    // An unknown key is not an error: no method runs and the result is empty.
    if (trouve != constructions().end())
        trouve->second(contenu);
    // A member of a local object is not moved on return by itself; without std::move the whole
    // list would be copied.
    return std::move(contenu.items);
}
