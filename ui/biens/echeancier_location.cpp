/*
 * Turns a lease and its instalments into a document ready to print. The database supplies only the
 * issuer's identity and the user's name; the lease, the instalments and the names of the property
 * and the tenant come from the caller. One pass over the instalments writes the lines and adds up
 * the totals, with amounts kept in minor units until they are formatted.
 */
#include "ui/biens/echeancier_location.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "ui/commun/formats_biens.h"
#include "ui/biens/vocabulaire_contrats.h"

DocumentSimple echeancierLocation(AppDatabase &db, const LocationBienLocale &location,
                                  const std::vector<EcheanceLoyerLocale> &echeances, const QString &bien,
                                  const QString &locataire, const Monnaie &monnaie)
{
    DocumentSimple document{.identite = IdentiteDoc::charger(db, db.lireEtat(QStringLiteral("utilisateur_nom"))),
                            .titre = QStringLiteral("Échéancier de loyer"),
                            .numero = location.numeroContrat(),
                            .sousTitre = vocabulaire_contrats::libelleLocation(location.statut())};
    // A lease without an end date shows only its start.
    QString periode = QStringLiteral("Du ") + FormatFr::dateIso(location.dateDebut());
    if (location.dateFin())
        periode += QStringLiteral(" au ") + FormatFr::dateIso(location.dateFin());
    document.infos = {{QStringLiteral("Bien"), bien},
                      {QStringLiteral("Locataire"), locataire},
                      {QStringLiteral("Période"), periode},
                      {QStringLiteral("Loyer"), monnaie.formater(location.loyerMineur())},
                      {QStringLiteral("Charges"), monnaie.formater(location.chargesMineur())}};
    document.entetes = {QStringLiteral("N°"), QStringLiteral("Échéance"), QStringLiteral("Montant"),
                        QStringLiteral("Payé"), QStringLiteral("Reste")};
    // These are zero-based positions in entetes: the number and the three amounts, but not the
    // date at 1. Adding or moving a column means changing the headings, this list and the cells of
    // each line together.
    document.colonnesDroite = {0, 2, 3, 4};
    qint64 du = 0;
    qint64 paye = 0;
    for (const EcheanceLoyerLocale &echeance : echeances) {
        document.lignes.push_back({QString::number(echeance.numeroEcheance()), FormatFr::dateIso(echeance.dateEcheance()),
                                   monnaie.formater(echeance.montantMineur()),
                                   monnaie.formater(echeance.montantPayeMineur()),
                                   monnaie.formater(vocabulaire_contrats::reste(echeance.montantMineur(),
                                                                                echeance.montantPayeMineur()))});
        // The sums use the raw minor units, not the formatted texts, so no rounding of the display
        // enters them. Without instalments both stay at 0.
        du = CalculMonnaie::somme(du, echeance.montantMineur(), QStringLiteral("le total des loyers"));
        paye = CalculMonnaie::somme(paye, echeance.montantPayeMineur(), QStringLiteral("le total payé"));
    }
    // What remains is worked out from the two sums, not by adding up the remainders of the lines.
    // For two instalments of 1000 with 1000 and 400 paid, reste receives 2000 and 1400.
    document.totaux = {{QStringLiteral("Total des échéances"), monnaie.formater(du)},
                       {QStringLiteral("Déjà payé"), monnaie.formater(paye)},
                       {QStringLiteral("Reste à payer"), monnaie.formater(vocabulaire_contrats::reste(du, paye))}};
    return document;
}
