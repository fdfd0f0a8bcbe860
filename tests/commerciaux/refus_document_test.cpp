/*
 * Turns each value of RefusDocument into a GestionException through refusDocument() and compares
 * the code and the message with one table. A size check before the loop ties that table to the
 * enumeration. No database or service takes part, so a failure here points to the wording or the
 * code of a refusal and not to the operation that raises it.
 */
#include "commerciaux/refus_document.h"

#include <gtest/gtest.h>

// Each refusal once with its code and the French text the user reads; the
// operations' tests assert the codes alone.
TEST(RefusDocument, chaqueRefusASonCodeEtSonTexte)
{
    struct Cas
    {
        RefusDocument refus;
        const char *code;
        const char *texte;
    };
    // The code introuvable stands for three refusals, of a quote, an invoice and a document: only
    // the text tells them apart.
    const Cas cas[] = {
        {RefusDocument::lignesRequises, "lignes_requises", "Ajoutez au moins une ligne."},
        {RefusDocument::libelleRequis, "libelle_requis", "Chaque ligne doit avoir un libellé."},
        {RefusDocument::quantiteInvalide, "quantite_invalide", "La quantité doit être positive."},
        {RefusDocument::prixNegatif, "prix_negatif", "Le prix ne peut pas être négatif."},
        {RefusDocument::clientInconnu, "client_inconnu", "Client inconnu."},
        {RefusDocument::typeInvalide, "type_invalide", "Type de document invalide."},
        {RefusDocument::echeanceInvalide, "echeance_invalide", "L'échéance ne peut pas précéder la date du document."},
        {RefusDocument::devisIntrouvable, "introuvable", "Devis introuvable."},
        {RefusDocument::devisNonFacturable, "devis_non_facturable", "Seul un devis valide peut être transformé en facture."},
        {RefusDocument::factureIntrouvable, "introuvable", "Facture introuvable."},
        {RefusDocument::factureSoldee, "facture_soldee", "Cette facture est déjà soldée ou annulée."},
        {RefusDocument::montantInvalide, "montant_invalide", "Saisissez un montant positif."},
        {RefusDocument::montantDepasseReste, "montant_depasse_reste", "Le montant dépasse le reste à payer."},
        {RefusDocument::documentIntrouvable, "introuvable", "Document introuvable."},
        {RefusDocument::dejaAnnule, "deja_annule", "Ce document est déjà annulé."},
        {RefusDocument::devisDejaFacture, "devis_deja_facture", "Ce devis a déjà été transformé en facture."},
        {RefusDocument::factureEntamee, "facture_entamee", "Cette facture a déjà reçu des paiements : elle ne peut plus être annulée."},
        {RefusDocument::canalInvalide, "canal_invalide", "Canal invalide."},
        {RefusDocument::montantTropGrand, "hors_limites", "Montant trop grand."},
    };
    // Relies on montantTropGrand being the last enumerator and on values that run from 0 without a
    // gap: 18 + 1 for the 19 rows. A refusal inserted before it stops the test here until the
    // table has its row.
    ASSERT_EQ(std::size(cas), size_t(RefusDocument::montantTropGrand) + 1);
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        const GestionException refus = refusDocument(c.refus);
        // The literals are UTF-8 bytes; the accented texts match only when decoded as such.
        EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
        EXPECT_EQ(refus.message(), QString::fromUtf8(c.texte));
    }
}
