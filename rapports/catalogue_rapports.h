/*
 * Describes the reports in one constant table and finds a row by its key. The table is built on
 * the first call of catalogueRapports and lives until the program ends, so the references that
 * both functions return stay valid and nothing needs to be copied. A row only describes: it holds
 * texts, rights and two flags for the input needed, and no computation.
 */
#pragma once

#include "gestion/droits.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// The drawings of the catalogue's rows; the screens draw them.
enum class IconeRapport {
    // Several reports may share a drawing: banque serves both the operating account and the
    // balance sheet.
    tableauDeBord, graphique, trophee, pourcentage, epargne, paiements, groupes, inventaire, alerte,
    compteur, banque, camembert, calendrier, livre, balance, tendance, recu, camion
};

// One report the application knows: its key (server path and local
// computation), how the menu presents it, who sees it and what it asks for.
struct EntreeRapport {
    // Must be unique, because the search stops at the first match. Rows are filled by position, so
    // a field added or moved here changes the meaning of the values in each row.
    QString cle;
    QString titre;
    QString sousTitre;
    IconeRapport icone;
    QStringList droits;
    // The report needs a start and an end date. No row sets this together with avecAnnee; when
    // both are false, as for the stock reports, no date is asked for.
    bool avecPeriode;
    // Set only for benefices, which is computed for a whole calendar year.
    bool avecAnnee;
};

// The fixed list, in menu order.
inline const std::vector<EntreeRapport> &catalogueRapports()
{
    using namespace Qt::StringLiterals;
    using I = IconeRapport;
    // Short names for the rights that come back in many rows. The rows copy them into their own
    // lists while the static table is built, which happens once.
    const QString vue = droits::reports_view;
    const QString ventes = droits::reports_ventes;
    const QString compta = droits::comptabilite_view;
    static const std::vector<EntreeRapport> catalogue = {
        {u"tableau-de-bord"_s, u"Tableau de bord"_s, u"Aujourd'hui, 7 jours, mois, stock"_s, I::tableauDeBord,
         {droits::dashboard_view, droits::dashboard_stats}, false, false},
        {u"ventes"_s, u"Ventes"_s, u"Chiffre d'affaires par jour ou par mois"_s, I::graphique,
         {vue, ventes, droits::reports_ca_boutique}, true, false},
        {u"top-ventes"_s, u"Meilleurs produits"_s, u"Classement par chiffre d'affaires"_s, I::trophee, {vue, ventes},
         true, false},
        {u"marges"_s, u"Marges"_s, u"Marge par produit et taux global"_s, I::pourcentage, {vue, ventes}, true, false},
        {u"benefices"_s, u"Bénéfices par mois"_s, u"CA, marge et meilleur mois de l'année"_s, I::epargne, {vue, ventes},
         false, true},
        {u"paiements"_s, u"Moyens de paiement"_s, u"Répartition des encaissements"_s, I::paiements, {vue, ventes}, true,
         false},
        {u"vendeurs"_s, u"Performance des vendeurs"_s, u"Ventes et panier moyen par vendeur"_s, I::groupes,
         {vue, ventes}, true, false},
        {u"stock-actuel"_s, u"Stock valorisé"_s, u"Quantités et valeur au CMUP"_s, I::inventaire,
         {vue, droits::stocks_view}, false, false},
        {u"stock-alerte"_s, u"Stock critique"_s, u"Produits sous leur seuil d'alerte"_s, I::alerte,
         {vue, droits::stocks_view, droits::dashboard_produits_reappro}, false, false},
        {u"tresorerie"_s, u"Tableau de bord trésorerie"_s, u"Créances, dettes, encaissements du mois"_s, I::compteur,
         {droits::tresorerie_view}, false, false},
        {u"compte-exploitation"_s, u"Compte d'exploitation"_s, u"CA, marge, charges et résultat"_s, I::banque,
         {droits::comptes_exploitation, droits::tresorerie_view}, false, false},
        {u"depenses-categories"_s, u"Dépenses par catégorie"_s, u"Où part l'argent"_s, I::camembert,
         {vue, droits::depenses_view, droits::tresorerie_view}, true, false},
        {u"depenses-periode"_s, u"Dépenses par période"_s, u"Total par jour"_s, I::calendrier,
         {vue, droits::depenses_view, droits::tresorerie_view}, true, false},
        {u"compta-journal"_s, u"Journal comptable"_s, u"Pièces et écritures de la période"_s, I::livre, {compta}, true,
         false},
        {u"compta-balance"_s, u"Balance des comptes"_s, u"Débit, crédit et solde par compte"_s, I::balance, {compta},
         true, false},
        {u"compta-resultat"_s, u"Compte de résultat"_s, u"Produits, charges et résultat net"_s, I::tendance, {compta},
         true, false},
        {u"compta-bilan"_s, u"Bilan"_s, u"Actif et passif à la date de fin"_s, I::banque, {compta}, true, false},
        {u"compta-tva"_s, u"TVA"_s, u"Collectée, déductible et à payer"_s, I::recu, {compta}, true, false},
        {u"achats-fournisseurs"_s, u"Achats par fournisseur"_s, u"Bons de livraison validés"_s, I::camion,
         {vue, droits::reports_achats}, true, false},
    };
    return catalogue;
}

// The row of a key, compared exactly; every caller names one of the keys
// above, so a miss is a programming error.
inline const EntreeRapport &entreeRapport(const QString &cle)
{
    // A plain scan is enough for so short a list. The comparison is case-sensitive: "Ventes" does
    // not find "ventes".
    for (const EntreeRapport &entree : catalogueRapports())
        if (entree.cle == cle)
            return entree;
    // The function returns a reference and so has no empty value to give back; the exception
    // carries the key that was asked for.
    throw std::out_of_range("rapport inconnu : " + cle.toStdString());
}
