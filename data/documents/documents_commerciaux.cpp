/*
 * Describes the reads of documents, lines and reminders as selections, each a condition, an order
 * or both, without running them; the caller passes the table the columns are taken from.
 */
#include "data/documents/documents_commerciaux.h"

#include "data/ventes/ventes_ordre_insertion.h"

Selection DocumentsCommerciaux::documentsDuType(const DocumentsLocauxTable &documents, const QString &type)
{
    // Several documents can share a date; the uuid then settles their order, so that repeated
    // reads agree.
    return {.condition = documents.type().egal(type),
            .ordre = {documents.dateDocument().decroissant(), documents.uuid().decroissant()}};
}

Selection DocumentsCommerciaux::document(const DocumentsLocauxTable &documents, const QString &uuid)
{
    return {.condition = documents.uuid().egal(uuid)};
}

// The status alone decides: the amount already paid is not compared with the total.
Selection DocumentsCommerciaux::facturesAPayer(const DocumentsLocauxTable &documents)
{
    return {.condition = documents.type().egal(texteDe(DocumentLocalType::facture))
                         && documents.statut().egal(texteDe(DocumentLocalStatut::emise)),
            .ordre = {ordreInsertion(documents)}};
}

Selection DocumentsCommerciaux::lignesDuDocument(const DocumentLignesLocalesTable &lignes, const QString &documentUuid)
{
    return {.condition = lignes.documentUuid().egal(documentUuid), .ordre = {ordreInsertion(lignes)}};
}

Selection DocumentsCommerciaux::rappels(const RappelsClientsLocauxTable &rappels)
{
    // No condition, so reminders tied to no document are included. Insertion order settles those
    // with the same sending time.
    return {.ordre = {rappels.envoyeLe().decroissant(), ordreInsertion(rappels, true)}};
}

Selection DocumentsCommerciaux::rappelsDuDocument(const RappelsClientsLocauxTable &rappels, const QString &documentUuid)
{
    return {.condition = rappels.documentUuid().egal(documentUuid),
            .ordre = {rappels.envoyeLe().decroissant(), ordreInsertion(rappels, true)}};
}
