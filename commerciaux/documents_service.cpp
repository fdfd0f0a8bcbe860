/*
 * Holds the reads and the small helpers that the service's other operations build on. Single reads
 * query the database at each call, while the observers hand a query and a listener to
 * _db.surveiller and give back the surveillance, which the caller must keep for as long as it
 * wants to listen.
 */
#include "commerciaux/documents_service.h"

#include "data/documents/documents_commerciaux.h"

DocumentsService::DocumentsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

DocumentsService::~DocumentsService() = default;

std::optional<DocumentLocal> DocumentsService::document(const QString &uuid)
{
    return _db.documentsLocaux().trouver(uuid);
}

std::vector<DocumentLigneLocale> DocumentsService::lignes(const QString &documentUuid)
{
    const auto &table = _db.documentLignesLocales();
    return _db.selectionner(table, DocumentsCommerciaux::lignesDuDocument(table, documentUuid));
}

DocumentsService::Surveillance
DocumentsService::observerUn(const QString &uuid, std::function<void(const std::optional<DocumentLocal> &)> ecouteur)
{
    const auto &table = _db.documentsLocaux();
    // The query yields a list, so the listener is wrapped: it gets the first row, or nothing when
    // no document has this uuid.
    return _db.surveiller(table, DocumentsCommerciaux::document(table, uuid),
                          [ecouteur = std::move(ecouteur)](const std::vector<DocumentLocal> &lignes) {
                              ecouteur(lignes.empty() ? std::nullopt : std::optional(lignes.front()));
                          });
}

DocumentsService::Surveillance
DocumentsService::observer(const QString &type, std::function<void(const std::vector<DocumentLocal> &)> ecouteur)
{
    const auto &table = _db.documentsLocaux();
    return _db.surveiller(table, DocumentsCommerciaux::documentsDuType(table, type), std::move(ecouteur));
}

QDate DocumentsService::_aujourdhui() const
{
    // The day is the workstation's local one: at 23:30 UTC, a clock one hour ahead already gives
    // the next day.
    return _horloge().toLocalTime().date();
}

std::vector<QString> DocumentsService::_nouveauxUuid(std::size_t nombre)
{
    std::vector<QString> uuids;
    uuids.reserve(nombre);
    for (std::size_t i = 0; i < nombre; ++i)
        uuids.push_back(_uuid());
    return uuids;
}
