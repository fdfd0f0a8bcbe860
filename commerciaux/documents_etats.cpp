/*
 * Moves existing documents from one status to the next: a quote is turned into an invoice, an
 * invoice takes payments, and either can be cancelled. Each method checks the right, reads the
 * document, refuses what its type, status or amounts do not allow, then gives _operer the payload,
 * the snapshots and the function that writes. A quote goes from valide to facture or annule. An
 * invoice goes from emise to payee, or to annulee while nothing is paid on it.
 */
#include "commerciaux/documents_service.h"

#include "commerciaux/refus_document.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "commerciaux/numero_document.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"

// Copies the quote without computing it again, so the invoice keeps the quote's texts, totals and
// lines even if the customer's record has changed since. The write takes the quote out of valide,
// so a second call for the same quote is refused.
QString DocumentsService::facturer(const QString &devisUuid)
{
    _exiger({droits::devis_create});
    const std::optional<DocumentLocal> devis = document(devisUuid);
    if (!devis || devis->type() != texteDe(DocumentLocalType::devis))
        throw refusDocument(RefusDocument::devisIntrouvable);
    if (devis->statut() != texteDe(DocumentLocalStatut::valide))
        throw refusDocument(RefusDocument::devisNonFacturable);

    // lignesUuid[i] is the new id of the copy of lignesDevis[i]. The payload lists these ids
    // without naming the quote's lines, so their order is all that ties them together there.
    const std::vector<DocumentLigneLocale> lignesDevis = lignes(devisUuid);
    const QString uuid = _uuid();
    const std::vector<QString> lignesUuid = _nouveauxUuid(lignesDevis.size());
    const QString dateDocument = texteJour(_aujourdhui());
    const QString numero = numeroLocal(_db, QStringLiteral("FAC"), uuid);

    Json uuidsPayload = Json::array();
    // The quote is snapped with the row it has now; the invoice and its lines are snapped with
    // nothing, as they do not exist yet. A quote of two lines gives four snapshots.
    std::vector<Json> instantanes
        = {_snap(_db.documentsLocaux(), devisUuid, devis), _snap(_db.documentsLocaux(), uuid, std::nullopt)};
    for (const QString &ligneUuid : lignesUuid) {
        uuidsPayload.push_back(ligneUuid.toStdString());
        instantanes.push_back(_snap(_db.documentLignesLocales(), ligneUuid, std::nullopt));
    }
    const Json payload = {{"uuid", devisUuid.toStdString()},
                          {"facture_uuid", uuid.toStdString()},
                          {"date_document", dateDocument.toStdString()},
                          {"lignes_uuid", uuidsPayload}};

    _operer(types_operation::devis_facturer, payload, std::move(instantanes), [&] {
        const auto &documents = _db.documentsLocaux();
        // The quote's new status is written by the same function as the invoice, so that neither
        // stands without the other.
        _db.mettreAJour(documents, DocumentsLocauxCompanion{.statut = texteDe(DocumentLocalStatut::facture)},
                        documents.uuid().egal(devisUuid));
        // The invoice starts without a due date, so impayes counts its delay from the document's
        // date. sourceUuid keeps the link back to the quote.
        _db.inserer(documents, DocumentsLocauxCompanion::insert(uuid, texteDe(DocumentLocalType::facture), dateDocument,
                                                                texteDe(DocumentLocalStatut::emise),
                                                                {.numero = numero,
                                                                 .dateEcheance = std::nullopt,
                                                                 .clientUuid = devis->clientUuid(),
                                                                 .clientNom = devis->clientNom(),
                                                                 .clientTelephone = devis->clientTelephone(),
                                                                 .clientEmail = devis->clientEmail(),
                                                                 .clientAdresse = devis->clientAdresse(),
                                                                 .commentaire = devis->commentaire(),
                                                                 .montantHtMineur = devis->montantHtMineur(),
                                                                 .valeurTvaMineur = devis->valeurTvaMineur(),
                                                                 .montantTtcMineur = devis->montantTtcMineur(),
                                                                 .deviseCode = devis->deviseCode(),
                                                                 .sourceUuid = devisUuid}));
        for (std::size_t i = 0; i < lignesDevis.size(); ++i) {
            const DocumentLigneLocale &ligne = lignesDevis[i];
            // The line's total is copied like the rest, which keeps the lines in step with the
            // totals copied above.
            _db.inserer(_db.documentLignesLocales(),
                        DocumentLignesLocalesCompanion::insert(
                            lignesUuid[i], uuid, ligne.libelle(), ligne.quantiteMilli(), ligne.prixUnitaireMineur(),
                            ligne.totalLigneMineur(),
                            {.produitUuid = ligne.produitUuid(), .tvaCentiemes = ligne.tvaCentiemes()}));
        }
    });
    return uuid;
}

// Payments add up on the invoice, which leaves emise once the total is reached. With a total of
// 10000 and 4000 already paid, paying 2000 gives 6000 and the invoice stays emise; paying 6000
// gives 10000 and it becomes payee; paying 6001 is refused.
void DocumentsService::payer(const QString &factureUuid, qint64 montantMineur)
{
    _exiger({droits::devis_edit});
    const std::optional<DocumentLocal> facture = document(factureUuid);
    if (!facture || facture->type() != texteDe(DocumentLocalType::facture))
        throw refusDocument(RefusDocument::factureIntrouvable);
    // Any status other than emise stops here, so a cancelled invoice gets the same refusal as a
    // settled one.
    if (facture->statut() != texteDe(DocumentLocalStatut::emise))
        throw refusDocument(RefusDocument::factureSoldee);
    if (montantMineur < 1)
        throw refusDocument(RefusDocument::montantInvalide);
    const QString quoi = QStringLiteral("le montant payé de la facture");
    // Checked before the sum below, so the new paid amount cannot go past the invoice's total.
    if (montantMineur > CalculMonnaie::difference(facture->montantTtcMineur(), facture->montantPayeMineur(), quoi))
        throw refusDocument(RefusDocument::montantDepasseReste);

    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const qint64 paye = CalculMonnaie::somme(facture->montantPayeMineur(), montantMineur, quoi);
    // The payload carries this payment alone, converted by the currency, while the row stores the
    // running total in minor units.
    const Json payload = {{"uuid", factureUuid.toStdString()}, {"montant", monnaie.versServeur(montantMineur)}};
    _operer(types_operation::facture_payer, payload, {_snap(_db.documentsLocaux(), factureUuid, facture)}, [&] {
        const auto &documents = _db.documentsLocaux();
        _db.mettreAJour(documents,
                        DocumentsLocauxCompanion{.montantPayeMineur = paye,
                                                 .statut = paye < facture->montantTtcMineur()
                                                               ? texteDe(DocumentLocalStatut::emise)
                                                               : texteDe(DocumentLocalStatut::payee)},
                        documents.uuid().egal(factureUuid));
    });
}

// Cancelling changes the status alone: the document, its texts and its lines stay in their tables.
void DocumentsService::annuler(const QString &documentUuid)
{
    _exiger({droits::devis_delete});
    const std::optional<DocumentLocal> avant = document(documentUuid);
    if (!avant)
        throw refusDocument(RefusDocument::documentIntrouvable);
    const bool devis = avant->type() == texteDe(DocumentLocalType::devis);
    // Cancelled has two spellings, annule for a quote and annulee for an invoice. Both are tested,
    // so a second cancellation is refused for either type.
    const auto statut = lireDocumentLocalStatut(avant->statut());
    if (statut == DocumentLocalStatut::annule || statut == DocumentLocalStatut::annulee)
        throw refusDocument(RefusDocument::dejaAnnule);
    // A quote already turned into an invoice has to stay as it is, since that invoice names it as
    // its source.
    if (devis && statut == DocumentLocalStatut::facture)
        throw refusDocument(RefusDocument::devisDejaFacture);
    // Even a partial payment blocks the cancellation, so money received is not left on a cancelled
    // invoice.
    if (avant->type() == texteDe(DocumentLocalType::facture) && avant->montantPayeMineur() > 0)
        throw refusDocument(RefusDocument::factureEntamee);

    _operer(types_operation::document_annuler, {{"uuid", documentUuid.toStdString()}},
            {_snap(_db.documentsLocaux(), documentUuid, avant)}, [&] {
                const auto &documents = _db.documentsLocaux();
                _db.mettreAJour(
                    documents,
                    DocumentsLocauxCompanion{.statut = texteDe(devis ? DocumentLocalStatut::annule
                                                                     : DocumentLocalStatut::annulee)},
                    documents.uuid().egal(documentUuid));
            });
}
