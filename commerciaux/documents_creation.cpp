/*
 * Creates a quote or an invoice together with its lines. creer refuses bad input first, then
 * settles the customer's texts, the ids, the totals and the number, and last hands _operer a
 * payload, the undo snapshots and a function that inserts the rows. The ids are drawn once before
 * the write, so payload, snapshots and rows name the same document and lines. The rows keep
 * amounts in minor units and quantities in thousandths, while the payload carries them converted.
 */
#include "commerciaux/documents_service.h"

#include "commerciaux/refus_document.h"
#include "gestion/droits.h"
#include "gestion/gestion_service.h"
#include "domain/monnaie_de_base.h"
#include "commerciaux/numero_document.h"
#include "commerciaux/totaux_document.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = DocumentsService::Json;

// Stops at the first line that breaks a rule, so one refusal is thrown however many lines are
// wrong. Quantities are in thousandths: 1, which is 0.001, is the least accepted. A price of 0
// passes.
void validerLignes(const std::vector<LigneSaisie> &lignes)
{
    if (lignes.empty())
        throw refusDocument(RefusDocument::lignesRequises);
    for (const LigneSaisie &ligne : lignes) {
        if (ligne.libelle.trimmed().isEmpty())
            throw refusDocument(RefusDocument::libelleRequis);
        if (ligne.quantiteMilli < 1)
            throw refusDocument(RefusDocument::quantiteInvalide);
        if (ligne.prixUnitaireMineur < 0)
            throw refusDocument(RefusDocument::prixNegatif);
    }
}

// No uuid gives no customer, which is allowed. A uuid without a record is refused, so creer does
// not write a document that points to a customer the workstation does not know.
std::optional<ClientLocal> clientEnregistre(AppDatabase &db, const std::optional<QString> &uuid)
{
    if (!uuid)
        return std::nullopt;
    auto client = db.clientsLocaux().trouver(*uuid);
    if (!client)
        throw refusDocument(RefusDocument::clientInconnu);
    return client;
}

// The text entered, trimmed; the customer's own when it is blank.
std::optional<QString> texteOuClient(const QString &saisi, const std::optional<QString> &duClient)
{
    const auto propre = GestionService::_vide(saisi);
    return propre ? propre : duClient;
}

} // namespace

QString DocumentsService::creer(const QString &type, const std::optional<QString> &clientUuid, const QString &clientNom,
                                const QString &clientTelephone, const QString &clientEmail,
                                const QString &clientAdresse, const QString &commentaire,
                                const std::optional<QDate> &echeance, const std::vector<LigneSaisie> &lignes)
{
    // Two exact type texts pass, so after this check whatever is not a quote is an invoice. The
    // flag then picks the number's prefix, the operation and the first status.
    const bool devis = type == texteDe(DocumentLocalType::devis);
    if (!devis && type != texteDe(DocumentLocalType::facture))
        throw refusDocument(RefusDocument::typeInvalide);
    _exiger({droits::devis_create});
    validerLignes(lignes);
    const QDate aujourdhui = _aujourdhui();
    // A due date of today is accepted, and so is none at all; an earlier day is refused.
    if (echeance && *echeance < aujourdhui)
        throw refusDocument(RefusDocument::echeanceInvalide);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const std::optional<ClientLocal> client = clientEnregistre(_db, clientUuid);

    // These texts are copied into the document's own row, so a later change to the customer's
    // record leaves the document as it was written. nom() is wrapped because it is a plain text,
    // where the other fields are already optional.
    const auto nom = texteOuClient(clientNom, client ? std::optional(client->nom()) : std::nullopt);
    const auto telephone = texteOuClient(clientTelephone, client ? client->telephone() : std::nullopt);
    const auto email = texteOuClient(clientEmail, client ? client->email() : std::nullopt);
    const auto adresse = texteOuClient(clientAdresse, client ? client->adresse() : std::nullopt);
    const auto note = GestionService::_vide(commentaire);

    // lignesUuid[i] belongs to lignes[i] in both loops below; the two lists must keep the same
    // order and length.
    const QString uuid = _uuid();
    const std::vector<QString> lignesUuid = _nouveauxUuid(lignes.size());
    const TotauxDocument totaux = TotauxDocument::calculer(lignes);
    const QString dateDocument = texteJour(aujourdhui);
    const auto dateEcheance = echeance ? std::optional(texteJour(*echeance)) : std::nullopt;
    // The number goes into the local row only; the payload does not carry it.
    const QString numero = numeroLocal(_db, devis ? QStringLiteral("DEV") : QStringLiteral("FAC"), uuid);
    // An empty currency code is stored as no code, not as an empty text.
    const auto deviseCode = monnaie.code().isEmpty() ? std::nullopt : std::optional(monnaie.code());

    Json payload = {{"uuid", uuid.toStdString()}, {"date_document", dateDocument.toStdString()}};
    // Without a due date the key is left out altogether, while the keys of the optional texts
    // below are set each time.
    if (dateEcheance)
        payload["date_echeance"] = dateEcheance->toStdString();
    payload["client_uuid"] = jsonTexte(clientUuid);
    payload["client_nom"] = jsonTexte(nom);
    payload["client_telephone"] = jsonTexte(telephone);
    payload["client_email"] = jsonTexte(email);
    payload["client_adresse"] = jsonTexte(adresse);
    payload["commentaire"] = jsonTexte(note);
    payload["devise_code"] = jsonTexte(deviseCode);
    Json lignesPayload = Json::array();
    // std::nullopt as the earlier state says that the row did not exist. There is one snapshot for
    // the document and one per line, so three lines make four.
    std::vector<Json> instantanes = {_snap(_db.documentsLocaux(), uuid, std::nullopt)};
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const LigneSaisie &ligne = lignes[i];
        // The payload carries decimal values: 1500 thousandths become 1.5, and a rate of 1925
        // hundredths becomes 19.25.
        lignesPayload.push_back({{"uuid", lignesUuid[i].toStdString()},
                                 {"produit_uuid", jsonTexte(ligne.produitUuid)},
                                 {"libelle", ligne.libelle.trimmed().toStdString()},
                                 {"quantite", double(ligne.quantiteMilli) / 1000.0},
                                 {"prix_unitaire", monnaie.versServeur(ligne.prixUnitaireMineur)},
                                 {"tva", double(ligne.tvaCentiemes) / 100.0}});
        instantanes.push_back(_snap(_db.documentLignesLocales(), lignesUuid[i], std::nullopt));
    }
    payload["lignes"] = std::move(lignesPayload);

    _operer(devis ? types_operation::devis_creer : types_operation::facture_creer, payload, std::move(instantanes),
            [&] {
                // The first status decides what can follow: facturer accepts a quote that is
                // valide, and payer an invoice that is emise.
                _db.inserer(_db.documentsLocaux(),
                            DocumentsLocauxCompanion::insert(uuid, type, dateDocument,
                                                             texteDe(devis ? DocumentLocalStatut::valide
                                                                           : DocumentLocalStatut::emise),
                                                             {.numero = numero,
                                                              .dateEcheance = dateEcheance,
                                                              .clientUuid = clientUuid,
                                                              .clientNom = nom,
                                                              .clientTelephone = telephone,
                                                              .clientEmail = email,
                                                              .clientAdresse = adresse,
                                                              .commentaire = note,
                                                              .montantHtMineur = totaux.totalHtMineur(),
                                                              .valeurTvaMineur = totaux.totalTvaMineur,
                                                              .montantTtcMineur = totaux.totalTtcMineur,
                                                              .deviseCode = deviseCode}));
                for (std::size_t i = 0; i < lignes.size(); ++i) {
                    const LigneSaisie &ligne = lignes[i];
                    // The row keeps the whole numbers as entered, so 1500 stays 1500, but takes
                    // the same trimmed label as the payload.
                    _db.inserer(_db.documentLignesLocales(),
                                DocumentLignesLocalesCompanion::insert(
                                    lignesUuid[i], uuid, ligne.libelle.trimmed(), ligne.quantiteMilli,
                                    ligne.prixUnitaireMineur, TotauxDocument::totalLigne(ligne),
                                    {.produitUuid = ligne.produitUuid, .tvaCentiemes = ligne.tvaCentiemes}));
                }
            });
    return uuid;
}
