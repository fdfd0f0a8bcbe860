#include "fne/etat_fne_vente.h"
#include "fne/refus_fne.h"

#include <gtest/gtest.h>

#include <QSet>

// Each refusal once with its code and the French text the user reads, its
// argument in place; the operations' tests assert the codes. No two
// refusals share a code.
TEST(RefusFne, chaqueRefusASonCodeEtSonTexte)
{
    struct Cas
    {
        RefusFne refus;
        QStringList arguments;
        const char *code;
        const char *texte;
    };
    const Cas cas[] = {
        {RefusFne::venteIntrouvable, {}, "vente_introuvable", "Vente introuvable."},
        {RefusFne::venteNonValide, {}, "vente_non_valide", "Seule une vente valide peut être certifiée."},
        {RefusFne::dejaCertifiee, {}, "deja_certifiee", "Cette vente est déjà certifiée."},
        {RefusFne::demandeEnAttente, {}, "demande_en_attente", "Une demande est déjà en attente d'envoi."},
        {RefusFne::resultatManquant, {}, "resultat_manquant", "Demande confirmée par le serveur, mais son résultat n'est pas arrivé à la synchronisation suivante : vérifiez la facture avant d'en demander une autre."},
        {RefusFne::nonCertifiee, {}, "non_certifiee", "Cette vente n'est pas certifiée."},
        {RefusFne::avoirDejaEmis, {}, "avoir_deja_emis", "Un avoir a déjà été émis pour cette facture."},
        {RefusFne::environnementInvalide, {}, "environnement_invalide", "Environnement invalide."},
        {RefusFne::adresseInvalide, {"http://fne.ci"}, "adresse_invalide", "Adresse invalide : http://fne.ci."},
    };
    ASSERT_EQ(std::size(cas), size_t(RefusFne::adresseInvalide) + 1);
    QSet<QString> codes;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        const GestionException refus = refusFne(c.refus, c.arguments);
        EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
        EXPECT_EQ(refus.message(), QString::fromUtf8(c.texte));
        EXPECT_FALSE(codes.contains(refus.code()));
        codes.insert(refus.code());
    }
    // The till shows the same words while the result is missing.
    EXPECT_EQ(EtatFneVente::texteResultatManquant(), refusFne(RefusFne::resultatManquant).message());
}
