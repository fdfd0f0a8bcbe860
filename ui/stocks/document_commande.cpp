/*
 * Turns the order form's content into a simple table document. It formats values and computes each
 * row's total, but takes the grand total as given, so the printed figure is the one the form
 * holds.
 */
#include "ui/stocks/document_commande.h"

#include "domain/format_fr.h"
#include "domain/calcul_monnaie.h"

DocumentSimple documentCommande(IdentiteDoc identite, const ContenuBonCommande &contenu, const Monnaie &monnaie)
{
    // The right-aligned columns count from 0: quantity, unit price and total. The supplier row is
    // kept even when its value is empty.
    DocumentSimple document{.identite = std::move(identite),
                            .titre = QStringLiteral("Bon de commande"),
                            .numero = contenu.numero,
                            .sousTitre = FormatFr::dateIso(contenu.dateCommande.left(10)),
                            .infos = {{QStringLiteral("Fournisseur"), contenu.fournisseur.value_or(QString())}},
                            .entetes = {QStringLiteral("Article"), QStringLiteral("Quantité"),
                                        QStringLiteral("P.U. TTC"), QStringLiteral("Total TTC")},
                            .colonnesDroite = {1, 2, 3}};
    // A contact is printed only with a known supplier.
    if (contenu.fournisseur && contenu.contact && !contenu.contact->isEmpty())
        document.infos.emplace_back(QStringLiteral("Contact"), *contenu.contact);
    if (!contenu.commentaire.isEmpty())
        document.infos.emplace_back(QStringLiteral("Commentaire"), contenu.commentaire);
    for (const auto &ligne : contenu.lignes) {
        // Computed in minor units: 3 pieces at 1250 give 3750, formatted only afterwards.
        const qint64 total = CalculMonnaie::produit(ligne.puTtcMineur, ligne.quantite, QStringLiteral("le bon de commande"));
        document.lignes.push_back({ligne.libelle, QString::number(ligne.quantite), monnaie.formater(ligne.puTtcMineur),
                                   monnaie.formater(total)});
    }
    document.totaux = {{QStringLiteral("Total TTC"), monnaie.formater(contenu.totalTtcMineur)}};
    return document;
}
