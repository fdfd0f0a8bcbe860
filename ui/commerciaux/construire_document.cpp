/*
 * Gathers one document, its lines, the company identity and the base currency into a printable
 * DocumentSimple. The data comes from the open company's database or the given row, then is
 * written as text in a fixed order: heading, customer details, line table, totals. Amounts stay in
 * minor units until the currency formats them, and VAT rates, held in hundredths of a percent, go
 * through tauxImprime.
 */
#include "ui/commerciaux/construire_document.h"

#include "ui/commerciaux/affichage_document.h"
#include "data/app_database.h"
#include "ui/commerciaux/documents_de.h"
#include "commerciaux/documents_service.h"
#include "domain/monnaie_de_base.h"
#include "domain/nombre_decimal.h"
#include "domain/quantite.h"
#include "session/session_controller.h"

#include <stdexcept>

QString tauxImprime(qint64 tvaCentiemes)
{
    if (tvaCentiemes == 0)
        return QStringLiteral("-");
    // Whole rates drop the decimals, negative ones too: -500 gives "-5 %".
    if (tvaCentiemes % 100 == 0)
        return QString::number(tvaCentiemes / 100) + QStringLiteral(" %");
    // -50 is "-0.50 %": the sign goes before the units, which may be 0.
    const QString signe = tvaCentiemes < 0 ? QStringLiteral("-") : QString();
    // The division and remainder work on the magnitude, so the remainder carries no sign of its
    // own; it is padded to two digits, and 1805 gives "18.05 %".
    const quint64 centiemes = NombreDecimal::valeurAbsolue(tvaCentiemes);
    return signe + QStringLiteral("%1.%2 %").arg(centiemes / 100).arg(centiemes % 100, 2, 10, QLatin1Char('0'));
}

DocumentSimple construireDocument(SessionController &session, const DocumentLocal &document)
{
    // Callers must be ready for an exception: without an open company there is no currency or
    // identity to print with.
    AppDatabase *db = session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    const Monnaie monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    const std::vector<DocumentLigneLocale> lignes = documentsDe(session).lignes(document.uuid());
    const std::optional<QString> auteur = db->lireEtat(QStringLiteral("utilisateur_nom"));

    DocumentSimple resultat{.identite = IdentiteDoc::charger(*db, auteur),
                            .titre = document.type() == texteDe(DocumentLocalType::devis) ? QStringLiteral("Devis")
                                                                               : QStringLiteral("Facture")};
    resultat.numero = document.numero();
    resultat.sousTitre = affichage_document::date(document.dateDocument());

    // Skips empty values, so a missing phone or a due date that does not parse leaves no row.
    const auto ajouterInfo = [&resultat](const QString &cle, const QString &valeur) {
        if (!valeur.isEmpty())
            resultat.infos.emplace_back(cle, valeur);
    };
    ajouterInfo(QStringLiteral("Client"), document.clientNom().value_or(QString()));
    ajouterInfo(QStringLiteral("Téléphone"), document.clientTelephone().value_or(QString()));
    ajouterInfo(QStringLiteral("E-mail"), document.clientEmail().value_or(QString()));
    ajouterInfo(QStringLiteral("Adresse"), document.clientAdresse().value_or(QString()));
    if (document.dateEcheance())
        ajouterInfo(QStringLiteral("Échéance"), affichage_document::date(*document.dateEcheance()));
    ajouterInfo(QStringLiteral("Note"), document.commentaire().value_or(QString()));

    resultat.entetes = {QStringLiteral("Désignation"), QStringLiteral("Qte"), QStringLiteral("Prix TTC"),
                        QStringLiteral("TVA"), QStringLiteral("Total TTC")};
    // Zero-based positions in entetes: all but the label, column 0. Each row pushed below must
    // keep the same five-column order.
    resultat.colonnesDroite = {1, 2, 3, 4};
    const FormatMontant sansSymbole{.avecSymbole = false};
    for (const DocumentLigneLocale &ligne : lignes) {
        resultat.lignes.push_back({ligne.libelle(), Quantite::formater(ligne.quantiteMilli()),
                                   monnaie.formater(ligne.prixUnitaireMineur(), sansSymbole),
                                   tauxImprime(ligne.tvaCentiemes()),
                                   monnaie.formater(ligne.totalLigneMineur(), sansSymbole)});
    }

    resultat.totaux = {{QStringLiteral("Total HT"), monnaie.formater(document.montantHtMineur())},
                       {QStringLiteral("TVA"), monnaie.formater(document.valeurTvaMineur())},
                       {QStringLiteral("Total TTC"), monnaie.formater(document.montantTtcMineur())}};
    // A quote stops at its total. An invoice with 11800 due and 5000 paid adds both "Déjà payé"
    // and "Reste à payer"; with nothing paid it adds only the remainder, 11800.
    if (affichage_document::estFacture(document)) {
        if (document.montantPayeMineur() > 0)
            resultat.totaux.emplace_back(QStringLiteral("Déjà payé"), monnaie.formater(document.montantPayeMineur()));
        resultat.totaux.emplace_back(QStringLiteral("Reste à payer"),
                                     monnaie.formater(affichage_document::reste(document)));
    }
    return resultat;
}
