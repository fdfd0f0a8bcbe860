#include "commerciaux/totaux_document.h"

#include "commerciaux/document_exception.h"
#include "domain/nombre_decimal.h"

namespace {

DocumentException tropGrand()
{
    return DocumentException(QStringLiteral("Montant trop grand."));
}

qint64 produit(qint64 a, qint64 b)
{
    qint64 resultat = 0;
    if (__builtin_mul_overflow(a, b, &resultat))
        throw tropGrand();
    return resultat;
}

qint64 somme(qint64 a, qint64 b)
{
    qint64 resultat = 0;
    if (__builtin_add_overflow(a, b, &resultat))
        throw tropGrand();
    return resultat;
}

qint64 difference(qint64 a, qint64 b)
{
    qint64 resultat = 0;
    if (__builtin_sub_overflow(a, b, &resultat))
        throw tropGrand();
    return resultat;
}

qint64 arrondi(double x)
{
    const auto entier = NombreDecimal::arrondi(x);
    if (!entier)
        throw tropGrand();
    return *entier;
}

} // namespace

qint64 TotauxDocument::totalLigne(const LigneSaisie &ligne)
{
    return arrondi(double(produit(ligne.quantiteMilli, ligne.prixUnitaireMineur)) / 1000.0);
}

qint64 TotauxDocument::horsTaxe(qint64 totalLigneMineur, qint64 tvaCentiemes)
{
    return arrondi(double(produit(totalLigneMineur, 10000)) / double(somme(tvaCentiemes, 10000)));
}

TotauxDocument TotauxDocument::calculer(const std::vector<LigneSaisie> &lignes)
{
    TotauxDocument totaux;
    for (const LigneSaisie &ligne : lignes) {
        const qint64 ttc = totalLigne(ligne);
        totaux.totalTtcMineur = somme(totaux.totalTtcMineur, ttc);
        totaux.totalTvaMineur = somme(totaux.totalTvaMineur, difference(ttc, horsTaxe(ttc, ligne.tvaCentiemes)));
    }
    return totaux;
}
