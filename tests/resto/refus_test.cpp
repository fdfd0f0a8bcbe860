/*
 * Fixes the code and the French message that refusResto gives for each value of RefusResto. A
 * table pairs the enumerators with sample arguments and the expected result, a size check ties the
 * table to the enum, and a loop builds each refusal and compares both parts. A second test passes
 * arguments that look like placeholders and expects them to come out untouched. No service or
 * database is involved: the function is called directly and its returned exception inspected, so a
 * failure here concerns the catalogue of messages and not an operation.
 */
#include "resto/refus_resto.h"

#include <gtest/gtest.h>

#include <iterator>

// Each refusal once with its code and the French text the user reads, its
// arguments in place; the operations' tests assert the codes.
TEST(RefusResto, chaqueRefusASonCodeEtSonTexte)
{
    // One row per refusal. The expected code and text are written out in full instead of being
    // derived from the enumerator, because the two do not always match: produitInactif gives
    // "produit_inconnu" and remboursementDepasse gives "montant_rembourse_depasse".
    struct Cas
    {
        RefusResto refus;
        // Values for the message's placeholders, in order, and empty for a fixed text. An argument
        // may be a whole phrase: capaciteDepassee receives "4 personnes" with its noun, and
        // stockInsuffisant receives the finished list of short products as a single argument.
        QStringList arguments;
        // Not unique. "introuvable" serves for tables, orders, servers, reservations and more, and
        // "heure_invalide" covers both a malformed time and one that does not exist. A caller that
        // has only the code cannot tell these apart.
        const char *code;
        // The complete sentence after the arguments are filled in, punctuation and French
        // quotation marks included, so a change of wording in the catalogue has to be repeated
        // here. Two refusals may share it: commandeIntrouvable and commandeClientIntrouvable give
        // the same code and the same text.
        const char *texte;
    };
    // The array has no written size, so std::size below counts the rows actually present. The
    // order of the rows plays no part in the checks, but keeping each enumerator to a single row
    // does, since the size check compares counts and not values.
    const Cas cas[] = {
        {RefusResto::tableIntrouvable, {}, "introuvable", "Table introuvable."},
        {RefusResto::numeroRequis, {}, "numero_requis", "Le numéro de table est obligatoire."},
        {RefusResto::numeroTropLong, {}, "numero_trop_long", "Le numéro est trop long (50 caractères)."},
        {RefusResto::capaciteInvalide, {}, "capacite_invalide", "La capacité doit être au moins 1."},
        {RefusResto::ordreInvalide, {}, "ordre_invalide", "L'ordre ne peut pas être négatif."},
        {RefusResto::valeurInvalide, {"nom"}, "valeur_invalide", "Valeur invalide pour le champ nom."},
        {RefusResto::modificationIllisible, {}, "modification_illisible", "Modification illisible."},
        {RefusResto::numeroTableUtilise, {}, "numero_table_utilise", "Ce numéro de table est déjà utilisé."},
        {RefusResto::statutInvalide, {}, "statut_invalide", "Statut invalide."},
        {RefusResto::reservationActive, {}, "reservation_active", "Cette table a une réservation active : gérez-la depuis les réservations."},
        {RefusResto::suppressionTableService, {"Table 3 - Bar"}, "table_service_protegee", "« Table 3 - Bar » est désignée comme table service : elle ne peut pas être supprimée tant que cette désignation est active."},
        {RefusResto::suppressionTableOccupee, {}, "suppression_table_occupee", "Impossible de supprimer une table actuellement occupée. Veuillez d'abord libérer la table."},
        {RefusResto::suppressionTableFusionnee, {}, "suppression_table_fusionnee", "Cette table est actuellement fusionnée avec une autre. Séparez-la d'abord."},
        {RefusResto::suppressionTablePrincipale, {}, "suppression_table_principale", "Cette table est la table principale d'une fusion en cours. Séparez les tables fusionnées d'abord."},
        {RefusResto::suppressionCommandeEnCours, {}, "suppression_commande_en_cours", "Une commande est en cours sur cette table. Veuillez d'abord la clôturer."},
        {RefusResto::fusionSansTable, {}, "fusion_sans_table", "Sélectionnez au moins une autre table à fusionner."},
        {RefusResto::tableFusionIntrouvable, {}, "introuvable", "Une des tables sélectionnées est introuvable."},
        {RefusResto::tableNonLibre, {"4"}, "table_non_libre", "La table 4 n'est pas libre et ne peut pas être fusionnée."},
        {RefusResto::aucuneFusion, {}, "aucune_fusion", "Cette table n'a aucune table fusionnée."},
        {RefusResto::commandeIntrouvable, {}, "introuvable", "Commande introuvable."},
        {RefusResto::commandeEnAttente, {}, "commande_en_attente", "Cette commande est en attente : reprenez-la d'abord."},
        {RefusResto::commandeTerminee, {}, "commande_terminee", "Cette commande est terminée."},
        {RefusResto::attenteImpossible, {}, "attente_impossible", "Seule une commande en cours peut être mise en attente."},
        {RefusResto::commandePasEnAttente, {}, "commande_pas_en_attente", "Cette commande n'est pas en attente."},
        {RefusResto::transfertImpossible, {}, "transfert_impossible", "Seule une commande en cours peut être transférée."},
        {RefusResto::serveurIntrouvable, {}, "introuvable", "Serveur introuvable."},
        {RefusResto::tableOccupee, {"5"}, "table_occupee", "La table 5 n'est pas libre."},
        {RefusResto::tableReservee, {"Awa", "30/03/2026", "20:30"}, "table_reservee", "Cette table est réservée pour Awa le 30/03/2026 à 20:30. Gérez-la depuis les réservations."},
        {RefusResto::motifCommandeRequis, {}, "motif_requis", "Indiquez le motif d'annulation d'une commande déjà envoyée en cuisine."},
        {RefusResto::articleIntrouvable, {}, "introuvable", "Article introuvable."},
        {RefusResto::quantiteInvalide, {}, "quantite_invalide", "Quantité invalide."},
        {RefusResto::produitInactif, {}, "produit_inconnu", "Produit inexistant ou inactif."},
        {RefusResto::tableIndisponible, {"7"}, "table_indisponible", "La table 7 n'est pas utilisable."},
        {RefusResto::tableAvecCommande, {"8"}, "table_avec_commande", "La table 8 a déjà une commande en cours."},
        {RefusResto::ligneEnvoyee, {}, "ligne_envoyee", "Cet article est déjà envoyé en cuisine : ajoutez une nouvelle ligne ou annulez-le."},
        {RefusResto::motifArticleRequis, {}, "motif_article_requis", "Indiquez le motif d'annulation d'un article déjà envoyé en cuisine."},
        {RefusResto::ligneNonEnvoyee, {}, "ligne_non_envoyee", "Cet article n'a pas encore été envoyé en cuisine."},
        {RefusResto::motifInconnu, {}, "motif_inconnu", "Motif d'annulation inconnu ou inactif."},
        {RefusResto::precisionRequise, {}, "precision_requise", "Précisez le motif (« Autre »)."},
        {RefusResto::pasEnPreparation, {}, "commande_pas_en_preparation", "Cette commande n'est pas en préparation."},
        {RefusResto::pasPrete, {}, "commande_pas_prete", "Cette commande n'est pas prête à être marquée servie."},
        {RefusResto::pasServie, {}, "commande_pas_servie", "Cette commande n'est pas encore servie."},
        {RefusResto::reservationIntrouvable, {}, "introuvable", "Réservation introuvable."},
        {RefusResto::reservationNonModifiable, {"terminée"}, "reservation_non_modifiable", "Une réservation terminée ne peut plus être modifiée."},
        {RefusResto::statutReservationFige, {"annulée"}, "statut_reservation_fige", "Le statut d'une réservation annulée ne peut plus être modifié."},
        {RefusResto::acompteARembourser, {}, "acompte_a_rembourser", "Remboursez d'abord l'acompte avant d'annuler."},
        {RefusResto::montantInvalide, {}, "montant_invalide", "Le montant doit être supérieur à 0."},
        {RefusResto::moyenPaiementInconnu, {}, "moyen_paiement_inconnu", "Moyen de paiement inconnu."},
        {RefusResto::reservationAnnulee, {}, "reservation_annulee", "Impossible d'encaisser un acompte sur une réservation annulée."},
        {RefusResto::montantEstimeRequis, {}, "montant_estime_requis", "Renseignez d'abord le montant estimé de la réservation."},
        {RefusResto::montantDepasseReste, {}, "montant_depasse_reste", "Le montant dépasse le reste à payer."},
        {RefusResto::remboursementInvalide, {}, "montant_rembourse_invalide", "Le montant à rembourser doit être supérieur à 0."},
        {RefusResto::remboursementDepasse, {}, "montant_rembourse_depasse", "Le remboursement dépasse l'acompte encaissé."},
        {RefusResto::historiquePaiement, {}, "historique_paiement", "Cette réservation a un historique de paiement : annulez-la plutôt que de la supprimer."},
        {RefusResto::nomClientRequis, {}, "nom_client_requis", "Le nom du client est requis pour une réservation sans compte client."},
        {RefusResto::dateInvalide, {}, "date_invalide", "Date invalide."},
        {RefusResto::heureMalFormee, {}, "heure_invalide", "L'heure doit être au format HH:MM."},
        {RefusResto::heureInexistante, {}, "heure_invalide", "L'heure n'est pas valide."},
        {RefusResto::datePassee, {}, "date_passee", "La date de réservation ne peut pas être dans le passé."},
        {RefusResto::dureeInvalide, {}, "duree_invalide", "La durée doit être comprise entre 15 et 600 minutes."},
        {RefusResto::nombrePersonnesInvalide, {}, "nombre_personnes_invalide", "Le nombre de personnes doit être compris entre 1 et 100."},
        {RefusResto::montantEstimeNegatif, {}, "montant_estime_negatif", "Le montant estimé ne peut pas être négatif."},
        {RefusResto::clientInconnu, {}, "client_inconnu", "Client inconnu."},
        {RefusResto::tableInconnue, {}, "table_inconnue", "Cette table n'existe pas ou n'est plus disponible."},
        {RefusResto::capaciteDepassee, {"4 personnes", "6"}, "capacite_depassee", "Cette table ne peut accueillir que 4 personnes (demande : 6)."},
        {RefusResto::montantInferieurEncaisse, {}, "montant_inferieur_encaisse", "Le montant estimé ne peut pas être inférieur à l'acompte déjà encaissé."},
        {RefusResto::tableDejaReservee, {"R-12"}, "table_deja_reservee", "Table déjà réservée sur ce créneau (réservation R-12)."},
        {RefusResto::venteNonFacturee, {}, "vente_non_facturee", "Un avoir ne se génère que sur une vente déjà facturée."},
        {RefusResto::ligneAnnulee, {}, "ligne_annulee", "Cet article était déjà annulé."},
        {RefusResto::avoirDejaGenere, {}, "avoir_deja_genere", "Un avoir a déjà été généré pour cet article."},
        {RefusResto::codeMotifInvalide, {}, "code_invalide", "Le code ne peut contenir que des lettres, chiffres, tirets et soulignés."},
        {RefusResto::libelleMotifInvalide, {}, "libelle_invalide", "Le libellé est obligatoire (150 caractères maximum)."},
        {RefusResto::motifIntrouvable, {}, "introuvable", "Motif introuvable."},
        {RefusResto::codeMotifUtilise, {}, "code_utilise", "Ce code de motif existe déjà."},
        {RefusResto::motifUtilise, {}, "motif_utilise", "Ce motif est déjà utilisé par une annulation et ne peut pas être supprimé. Désactivez-le à la place."},
        {RefusResto::produitNonCompose, {}, "produit_non_compose", "Ce produit n'est ni un plat ni un menu."},
        {RefusResto::portionsInvalides, {}, "portions_invalides", "La quantité à préparer doit être d'au moins 1."},
        {RefusResto::composantsRequis, {}, "composants_requis", "Ajoutez au moins un composant."},
        {RefusResto::tempsInvalide, {}, "temps_invalide", "Le temps de préparation doit être d'au moins 1 minute."},
        {RefusResto::quantiteUnitaireInvalide, {}, "quantite_unitaire_invalide", "La quantité unitaire doit être d'au moins 0,001."},
        {RefusResto::composantInconnu, {}, "composant_inconnu", "Composant inconnu."},
        {RefusResto::preparationDejaValidee, {}, "deja_validee", "Cette préparation est déjà validée ou terminée."},
        {RefusResto::stockInsuffisant, {"Riz (disponible : 1, requis : 2)"}, "stock_insuffisant", "Stock insuffisant : Riz (disponible : 1, requis : 2)"},
        {RefusResto::clotureImpossible, {}, "cloture_impossible", "Seule une préparation validée peut être clôturée."},
        {RefusResto::quantiteVendueRequise, {}, "quantite_vendue_requise", "Saisissez la quantité vendue ou la quantité non vendue."},
        {RefusResto::quantiteVendueDepassee, {}, "quantite_vendue_depassee", "Une quantité dépasse celle qui a été préparée."},
        {RefusResto::annulationImpossible, {}, "annulation_impossible", "Seule une préparation validée ou clôturée peut être annulée."},
        {RefusResto::stockDejaConsomme, {}, "stock_deja_consomme", "Une partie du stock préparé a déjà été vendue : impossible d'annuler cette préparation."},
        {RefusResto::preparationNonSupprimable, {}, "preparation_non_supprimable", "Seule une préparation en cours peut être supprimée."},
        {RefusResto::preparationIntrouvable, {}, "introuvable", "Préparation introuvable."},
        {RefusResto::platIntrouvable, {}, "introuvable", "Produit introuvable."},
        {RefusResto::compositionVide, {}, "composition_vide", "Ajoutez au moins un composant (ou videz la composition)."},
        {RefusResto::composantEnDouble, {}, "composant_en_double", "Ce composant a déjà été ajouté."},
        {RefusResto::quantiteComposantInvalide, {}, "quantite_composant_invalide", "La quantité doit être au moins 0,001."},
        {RefusResto::composantInvalide, {}, "composant_invalide", "Composant invalide ou non disponible."},
        {RefusResto::articleInvalide, {}, "article_invalide", "Article invalide ou non disponible."},
        {RefusResto::menuDansMenu, {}, "menu_dans_menu", "Un menu ne peut pas contenir un autre menu, ni se contenir lui-même."},
        {RefusResto::traitementCommandeClientInterdit, {}, "droit_insuffisant", "Vous n'avez pas le droit de traiter les commandes clients."},
        {RefusResto::commandeClientIntrouvable, {}, "introuvable", "Commande introuvable."},
        {RefusResto::commandeClientDejaTraitee, {}, "commande_deja_traitee", "Cette commande a déjà été traitée."},
        {RefusResto::decisionCommandeClientEnAttente, {}, "decision_en_attente", "Une décision est déjà en attente d'envoi pour cette commande."},
    };
    // Holds when the enum counts up from 0 without gaps and decisionCommandeClientEnAttente is its
    // last value: 101 rows then match a last value of 100. A refusal inserted before it without a
    // row here breaks the equality. One added after it must take its place in this line as well as
    // get a row. Being an ASSERT, a mismatch ends the test before any text is compared.
    ASSERT_EQ(std::size(cas), size_t(RefusResto::decisionCommandeClientEnAttente) + 1);
    // The checks inside are EXPECTs, so one wrong text does not hide the others: a single run
    // reports the rows that differ.
    for (const Cas &c : cas) {
        // Names the row in a failure report. Where several rows share a code, the message printed
        // by the failed comparison tells which one it was.
        SCOPED_TRACE(c.code);
        // refusResto returns the exception instead of throwing it, so the test needs no try block
        // and can read code and message from the same object.
        const GestionException refus = refusResto(c.refus, c.arguments);
        // The operations' tests compare refusals by this code, so changing one here means changing
        // it there too.
        EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
        // The literals are UTF-8 and full of accents and « » marks, hence the explicit decoding
        // before the comparison.
        EXPECT_EQ(refus.message(), QString::fromUtf8(c.texte));
    }
}

// A name typed with "%2" or "%1" in it stays as typed, and a text is never
// filled twice.
TEST(RefusResto, lesArgumentsSontPrisTelsQuels)
{
    // With chained QString::arg calls the markers inside the name would be taken for placeholders:
    // the date would land on the name's "%1" and the time on its "%2". Expecting "100%2 %1"
    // intact, with date and time in their own places, requires the arguments to be put in
    // together, in one pass over the template.
    EXPECT_EQ(refusResto(RefusResto::tableReservee, {"100%2 %1", "30/03/2026", "20:30"}).message(),
              QStringLiteral("Cette table est réservée pour 100%2 %1 le 30/03/2026 à 20:30. Gérez-la depuis les "
                             "réservations."));
    // The smallest form of the same trap: the first argument is nothing but the second one's
    // marker. Filled one after the other, the "%2" would be replaced in turn and the sentence
    // would read "que 6 (demande : 6)". The expected text keeps "%2" where the capacity goes and
    // shows 6 once.
    EXPECT_EQ(refusResto(RefusResto::capaciteDepassee, {"%2", "6"}).message(),
              QStringLiteral("Cette table ne peut accueillir que %2 (demande : 6)."));
}
