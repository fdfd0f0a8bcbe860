/*
 * Records property sales, their later payments and their cancellation. Each operation checks the
 * right first, then opens a transaction in which it reads the current rows, refuses by exception,
 * and hands operer an operation type, a JSON payload, a callback giving the rows as they were and
 * a callback writing the new ones. The property and its sale move together: selling marks the
 * property vendu, cancelling makes it disponible again. Local rows keep the amounts as received,
 * and versServeur converts them for the payload only.
 */
#include "biens/ventes_biens.h"

#include "biens/formes_biens.h"
#include "biens/lectures_biens.h"
#include "biens/refus_biens.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ContexteLocal::Json;

} // namespace

VentesBiens::VentesBiens(const ContexteLocal &contexte, const LecturesBiens &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

QString VentesBiens::vendre(const QString &bienUuid, const QString &clientUuid, qint64 prix, qint64 avance,
                            const std::optional<QString> &notes)
{
    _contexte.exiger({droits::immobilier_biens_manage});
    return _db.transaction([&] {
        // Read inside the transaction, so the status tested here is the one the writes start from.
        // The same copy later serves as the property's snapshot.
        const BienLocal avant = _lectures.bienExistant(bienUuid);
        if (avant.statut() != texteDe(BienLocalStatut::disponible))
            throw refusBiens(RefusBiens::bienNonVendable);
        _lectures.exigerClient(clientUuid);
        if (prix < 1)
            throw refusBiens(RefusBiens::prixRequis);
        // Both ends are accepted: for a price of 100000, an advance of 0 or 100000 passes, while
        // -1 and 100001 are refused.
        if (avance < 0 || avance > prix)
            throw refusBiens(RefusBiens::avanceInvalide);
        const Monnaie monnaie = _lectures.monnaie();
        // The uuid and the date are fixed once, so that the payload and the inserted row describe
        // the same sale.
        const QString uuid = _contexte.nouvelUuid();
        const QString aujourdhui = formes_biens::dateIso(_contexte.maintenant().date());
        const std::optional<QString> note = texteNettoye(notes);
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"bien_uuid", bienUuid.toStdString()},
                              {"client_uuid", clientUuid.toStdString()},
                              {"prix_vente", monnaie.versServeur(prix)},
                              {"avance", monnaie.versServeur(avance)},
                              {"date_vente", aujourdhui.toStdString()},
                              {"mode_paiement", nullptr},
                              {"notes", jsonTexte(note)}};
        const auto &biens = _db.biensLocaux();
        const auto &ventes = _db.ventesBiensLocales();
        _contexte.operer(
            types_operation::bien_vendre, payload,
            [&] {
                // The property is given with its state before the sale; the sale has no earlier
                // state, hence nullopt.
                return std::vector{InstantaneAnnulation::entree(biens, bienUuid, std::optional(avant)),
                                   InstantaneAnnulation::entree(ventes, uuid, std::nullopt)};
            },
            [&] {
                _db.mettreAJour(biens, BiensLocauxCompanion{.statut = texteDe(BienLocalStatut::vendu)},
                                biens.uuid().egal(bienUuid));
                // The advance is stored as the amount already paid, to which payer adds. With a
                // price of 100000, an advance of 30000 leaves the sale en_cours; one of 100000
                // makes it solde, and payer then refuses it.
                _db.inserer(ventes, VentesBiensLocalesCompanion::insert(
                                        uuid, bienUuid, clientUuid, prix, aujourdhui,
                                        {.numero = formes_biens::numero(QStringLiteral("VB-"), uuid),
                                         .montantPayeMineur = avance,
                                         .modePaiement = std::nullopt,
                                         .statut = texteDe(avance < prix ? VenteBienLocaleStatut::en_cours
                                                                         : VenteBienLocaleStatut::solde),
                                         .notes = note}));
            });
        return uuid;
    });
}

void VentesBiens::payer(const QString &uuid, qint64 montant)
{
    _contexte.exiger({droits::immobilier_paiements_manage, droits::immobilier_biens_manage});
    _db.transaction([&] {
        const auto &ventes = _db.ventesBiensLocales();
        const std::optional<VenteBienLocale> avant = ventes.trouver(uuid);
        if (!avant)
            throw refusBiens(RefusBiens::venteIntrouvable);
        if (avant->statut() != texteDe(VenteBienLocaleStatut::en_cours))
            throw refusBiens(RefusBiens::venteClose);
        if (montant < 1)
            throw refusBiens(RefusBiens::montantRequis);
        const QString quoi = QStringLiteral("le montant payé");
        // The remainder is worked out from the stored row: with a price of 100000 and 30000
        // already paid, 70000 passes and 70001 is refused. The total paid therefore cannot exceed
        // the price.
        if (montant > CalculMonnaie::difference(avant->prixVenteMineur(), avant->montantPayeMineur(), quoi))
            throw refusBiens(RefusBiens::montantDepasseReste);
        const Monnaie monnaie = _lectures.monnaie();
        const qint64 paye = CalculMonnaie::somme(avant->montantPayeMineur(), montant, quoi);
        // The payload carries this payment alone, while the local row receives the new total.
        _contexte.operer(
            types_operation::bien_vente_payer,
            Json{{"uuid", uuid.toStdString()}, {"montant", monnaie.versServeur(montant)}},
            [&] { return std::vector{InstantaneAnnulation::entree(ventes, uuid, avant)}; },
            [&] {
                _db.mettreAJour(ventes,
                                VentesBiensLocalesCompanion{
                                    .montantPayeMineur = paye,
                                    .statut = paye < avant->prixVenteMineur() ? texteDe(VenteBienLocaleStatut::en_cours)
                                                                              : texteDe(VenteBienLocaleStatut::solde)},
                                ventes.uuid().egal(uuid));
            });
    });
}

// Marks the sale annulee and keeps its row, which is how a second call finds out that it was
// already cancelled.
void VentesBiens::annuler(const QString &uuid)
{
    _contexte.exiger({droits::immobilier_ventes_annuler});
    _db.transaction([&] {
        const auto &ventes = _db.ventesBiensLocales();
        const std::optional<VenteBienLocale> avant = ventes.trouver(uuid);
        if (!avant)
            throw refusBiens(RefusBiens::venteIntrouvable);
        if (avant->statut() == texteDe(VenteBienLocaleStatut::annulee))
            throw refusBiens(RefusBiens::venteDejaAnnulee);
        // An advance counts as a payment, so a sale made with one is refused here as well.
        if (avant->montantPayeMineur() >= 1)
            throw refusBiens(RefusBiens::ventePayee);
        // The property may be absent from the local data; the sale is then cancelled alone and the
        // snapshot holds its row only.
        const std::optional<BienLocal> vendu = _lectures.bien(avant->bienUuid());
        const auto &biens = _db.biensLocaux();
        _contexte.operer(
            types_operation::bien_vente_annuler, Json{{"uuid", uuid.toStdString()}},
            [&] {
                std::vector instantanes{InstantaneAnnulation::entree(ventes, uuid, avant)};
                if (vendu)
                    instantanes.push_back(InstantaneAnnulation::entree(biens, vendu->uuid(), vendu));
                return instantanes;
            },
            [&] {
                _db.mettreAJour(ventes, VentesBiensLocalesCompanion{.statut = texteDe(VenteBienLocaleStatut::annulee)},
                                ventes.uuid().egal(uuid));
                // Only a property still marked vendu is released; with another status it keeps
                // that status.
                if (vendu && vendu->statut() == texteDe(BienLocalStatut::vendu))
                    _db.mettreAJour(biens, BiensLocauxCompanion{.statut = texteDe(BienLocalStatut::disponible)},
                                    biens.uuid().egal(vendu->uuid()));
            });
    });
}
