/*
 * Builds each refusal of the accounting through refusCompta(), with the arguments its text needs,
 * and compares code and message with one table. A set gathers the codes along the way, so that a
 * repeated one fails at its second appearance.
 */
#include "compta/refus_compta.h"

#include <gtest/gtest.h>

#include <QSet>

// Each refusal once with its code and the French text the user reads, its
// argument in place; the operations' tests assert the codes. No two
// refusals share a code.
TEST(RefusCompta, chaqueRefusASonCodeEtSonTexte)
{
    struct Cas
    {
        RefusCompta refus;
        QStringList arguments;
        const char *code;
        const char *texte;
    };
    // Only compteLigneInvalide takes an argument: 57a lands in its text before the final full
    // stop. The others are given an empty list.
    const Cas cas[] = {
        {RefusCompta::roleInconnu, {}, "role_inconnu", "Rôle comptable inconnu."},
        {RefusCompta::compteInvalide, {}, "compte_invalide", "Un numéro de compte comporte 3 à 12 chiffres."},
        {RefusCompta::finAvantDebut, {}, "fin_avant_debut", "La fin précède le début."},
        {RefusCompta::periodeTropLongue, {}, "periode_trop_longue", "Comptabilisez au plus une année à la fois."},
        {RefusCompta::libelleRequis, {}, "libelle_requis", "Le libellé est obligatoire."},
        {RefusCompta::lignesInsuffisantes, {}, "lignes_insuffisantes", "Une écriture comporte au moins deux lignes."},
        {RefusCompta::compteLigneInvalide, {"57a"}, "compte_ligne_invalide", "Numéro de compte invalide : 57a."},
        {RefusCompta::montantNonPositif, {}, "montant_non_positif", "Chaque montant doit être positif."},
        {RefusCompta::ecritureDesequilibree, {}, "ecriture_desequilibree", "L'écriture doit avoir autant au débit qu'au crédit."},
    };
    // Nine rows for enumerators numbered 0 to 8; ecritureDesequilibree must stay the last for this
    // to hold.
    ASSERT_EQ(std::size(cas), size_t(RefusCompta::ecritureDesequilibree) + 1);
    QSet<QString> codes;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        const GestionException refus = refusCompta(c.refus, c.arguments);
        EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
        EXPECT_EQ(refus.message(), QString::fromUtf8(c.texte));
        // Looked up before it is inserted, otherwise each code would find itself.
        EXPECT_FALSE(codes.contains(refus.code()));
        codes.insert(refus.code());
    }
}
