/*
 * Shows the device's latest sales as a list that follows the local table. The observer set up in
 * the constructor stores each new result in _ventes and asks _liste to rebuild; _liste then calls
 * _construire with a currency, which makes one row per sale. A click on a row pushes a receipt
 * page for that sale's uuid.
 */
#include "ui/caisse/dernieres_ventes_page.h"

#include "domain/format_fr.h"
#include "ui/caisse/caisse_de.h"
#include "ui/caisse/ticket_page.h"
#include "caisse/caisse_service.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "domain/monnaie.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/lignes_referentiels.h"
#include "data/requete_surveillee.h"
#include "ui/commun/avec_monnaie.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Day and time, in local time.
QString moment(const QDateTime &venduLe)
{
    return FormatFr::dateHeure(venduLe);
}

} // namespace

DernieresVentesPage::DernieresVentesPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("dernieresVentes"));
    auto *page = new PageTitree(QStringLiteral("Dernières ventes"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    _liste = new AvecMonnaie(session, [this](const Monnaie &monnaie) { return _construire(monnaie); });
    page->contenu()->addWidget(_liste);
    // _liste has to exist before the observation starts, because the callback uses it. The
    // callback also captures this, so the handle is kept in a member that is destroyed with the
    // page.
    _surveillance = caisseDe(session).observerDernieresVentes([this](const std::vector<VenteLocale> &ventes) {
        _ventes = ventes;
        _liste->reconstruire();
    });
}

// Defined here, where requete_surveillee.h is included: the unique_ptr needs the complete type to
// destroy it, and the header only declares the class.
DernieresVentesPage::~DernieresVentesPage() = default;

QWidget *DernieresVentesPage::_construire(const Monnaie &monnaie)
{
    if (_ventes.empty())
        return ecranVide(QStringLiteral("Aucune vente sur cet appareil."));
    std::vector<QWidget *> lignes;
    for (const VenteLocale &vente : _ventes)
        lignes.push_back(_ligne(vente, monnaie));
    return lignes_referentiels::liste(lignes);
}

LigneCompte *DernieresVentesPage::_ligne(const VenteLocale &vente, const Monnaie &monnaie)
{
    const bool annulee = vente.statut() == texteDe(VenteLocaleStatut::annulee);
    const QPixmap icone = annulee ? icones::dessin(icones::Forme::annulee, 24, QColor(couleurs::rouge))
                                  : icones::dessin(icones::Forme::recu, 24, QColor(couleurs::marine));
    QString sousTitre = moment(vente.venduLe());
    if (annulee)
        sousTitre += QStringLiteral("  -  ANNULÉE");
    LigneCompte *ligne = lignes_referentiels::ligne(icone, vente.numero(), sousTitre, !annulee, false);
    auto *total = new QLabel(monnaie.formater(vente.totalMineur()));
    total->setObjectName(QStringLiteral("total"));
    total->setTextFormat(Qt::PlainText);
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The label lies on top of the row, so it lets mouse events through; otherwise a click on the
    // amount would not reach the row.
    total->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->ajouterFin(total);
    // The uuid is copied into the lambda, since vente refers to an element of _ventes and the next
    // result replaces that vector.
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid = vente.uuid()] { NavigationGlobale::empiler(new TicketPage(_session, uuid)); });
    return ligne;
}
