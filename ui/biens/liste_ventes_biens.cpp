/*
 * Lists property sales, with the buyer, the date, the price and the status of a sale on its row.
 * The constructor hands the base class the row builder before it starts observing the sales kept
 * in _ventes. _ligne joins a sale to the names looked up at construction and opens the sale's page
 * on a click.
 */
#include "ui/biens/liste_ventes_biens.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "session/session_controller.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/formats_biens.h"
#include "ui/biens/vente_bien_page.h"
#include "ui/biens/vocabulaire_contrats.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/lignes_referentiels.h"

#include <QLabel>

ListeVentesBiens::ListeVentesBiens(SessionController &session, QWidget *parent)
    : ListeOnglet(session, QStringLiteral("ventesBiens"), QStringLiteral("Aucune vente de bien."), parent)
    , _clients(nomsClientsDe(*session.db()))
    , _biens(nomsBiensDe(*session.db()))
{
    listerChacune<VenteBienLocale>(_ventes,
                                   [this](const VenteBienLocale &vente, const Monnaie &monnaie, bool enAttente) {
                                       return _ligne(vente, monnaie, enAttente);
                                   });
    garder(biensDe(session).observerVentes(tenir(_ventes)));
}

QWidget *ListeVentesBiens::_ligne(const VenteBienLocale &vente, const Monnaie &monnaie, bool enAttente)
{
    const QColor couleur = vocabulaire_contrats::couleurVente(vente.statut());
    QString sousTitre = _clients.value(vente.clientUuid(), QStringLiteral("Client")) + QStringLiteral("  -  ")
                        + FormatFr::dateIso(vente.dateVente());
    // The balance, worked out from the price and the amount paid, takes a second line of the
    // subtitle while the sale is en_cours; in other statuses the row shows none.
    if (vente.statut() == texteDe(VenteBienLocaleStatut::en_cours))
        sousTitre += QStringLiteral("\nReste ")
                     + monnaie.formater(vocabulaire_contrats::reste(vente.prixVenteMineur(), vente.montantPayeMineur()));
    LigneCompte *ligne = lignes_referentiels::ligne(
        icones::dessin(icones::Forme::etiquette, 28, couleur),
        vente.numero().value_or(QString()) + QStringLiteral("  -  ") + _biens.value(vente.bienUuid(), QStringLiteral("Bien")),
        sousTitre, true, enAttente);
    ligne->setProperty("uuid", vente.uuid());
    ligne->couperTitre();
    // The end of the row carries the full price, whatever was paid, and the pill shares the icon's
    // colour.
    ligne->ajouterFin(finDeLigne(monnaie.formater(vente.prixVenteMineur()),
                                 new Pastille(vocabulaire_contrats::libelleVente(vente.statut()), couleur)));
    // The click comes after the reference has gone, so the closure keeps its own uuid to open the
    // sale with.
    const QString uuid = vente.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new VenteBienPage(session(), uuid)); });
    return ligne;
}
