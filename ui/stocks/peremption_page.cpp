/*
 * Lists the batches that have an expiry date and takes the ticked expired ones out of stock. A
 * change in the watched purchases runs _lire, which refills _lots from the stock service and asks
 * for a redraw; the row callback then builds one row per batch. Ticks live in _selection by uuid
 * rather than in the checkboxes, so they survive that rebuilding. Marking down asks for
 * confirmation first, and clears the selection only on success.
 */
#include "ui/stocks/peremption_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "domain/quantite.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "stocks/stocks_service.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/stocks/stocks_de.h"

#include <QCheckBox>
#include <QPointer>

namespace {

constexpr qint64 joursAvertissement = 30;

// Negative days mean expired. With the 30-day limit, -1 gives the red sign, 0 and 30 the warning
// one, 31 the green one.
QPixmap signe(qint64 joursRestants)
{
    if (joursRestants < 0)
        return icones::dessin(icones::Forme::erreur, 24, QColor(couleurs::rouge));
    if (joursRestants <= joursAvertissement)
        return icones::dessin(icones::Forme::info, 24, QColor(couleurs::attente));
    return icones::dessin(icones::Forme::succes, 24, QColor(couleurs::vert));
}

} // namespace

PeremptionPage::PeremptionPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("peremptions"), QStringLiteral("Péremptions"),
                QStringLiteral("Aucun lot à surveiller.\nLes lots apparaissent à la validation d'un bon de livraison "
                               "avec une date de péremption."),
                parent)
    , _session(session)
    , _bouton(definirAjout(icones::Forme::supprimer, QStringLiteral("Démarquer"),
                           [this] { lancerAction(this, [this] { return _demarquer(); }); },
                           QStringLiteral("demarquer")))
{
    listerLignes([this](const QSet<QString> &) {
        _majBouton();
        std::vector<QWidget *> lignes;
        for (const EntreePeremption &entree : _lots)
            lignes.push_back(_ligne(entree));
        return lignes;
    });
    // The rows delivered are ignored: they only signal a change, and _lire fetches the list with
    // its products and remaining days.
    if (AppDatabase *db = session.db())
        garder(db->surveiller(db->achatsLocaux(), {}, [this](const std::vector<AchatLocal> &) { _lire(); }));
    montrerSansCharger();
}

PeremptionPage::~PeremptionPage() = default;

void PeremptionPage::_lire()
{
    _lots = stocksDe(_session).lotsAPeremption();
    actualiser();
}

void PeremptionPage::_majBouton()
{
    _bouton->etendre(QStringLiteral("Démarquer (%1)").arg(_selection.size()));
    _bouton->setVisible(!_selection.isEmpty());
}

QWidget *PeremptionPage::_ligne(const EntreePeremption &entree)
{
    const qint64 jours = entree.joursRestants;
    // The minus sign is dropped for the wording: -3 reads "périmé depuis 3 j", while 0 reads "dans
    // 0 j" and does not count as expired.
    const QString echeance = jours < 0 ? QStringLiteral("périmé depuis %1 j").arg(-jours)
                                       : QStringLiteral("dans %1 j").arg(jours);
    const QString sousTitre = QStringLiteral("Reste ") + Quantite::formater(entree.achat.quantiteResteMilli().value_or(0))
        + QStringLiteral("  -  ") + FormatFr::dateIso(entree.achat.datePeremption()) + QStringLiteral("  -  ") + echeance;
    auto *ligne = new LigneCompte(signe(jours), entree.produit ? entree.produit->libelle() : QStringLiteral("Produit supprimé"),
                                  sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    auto *coche = new QCheckBox;
    coche->setObjectName(QStringLiteral("coche"));
    // Copied for the handler, since entree refers into _lots, which _lire replaces.
    const QString uuid = entree.achat.uuid();
    // Set before the signal is connected, so restoring a tick does not run the handler.
    coche->setChecked(_selection.contains(uuid));
    // Only what has expired is marked down from here.
    coche->setEnabled(jours < 0);
    connect(coche, &QCheckBox::toggled, this, [this, uuid](bool coche) {
        // Removing first keeps each uuid at most once and sends a batch ticked again to the end.
        _selection.removeAll(uuid);
        if (coche)
            _selection.append(uuid);
        _majBouton();
    });
    ligne->ajouterFin(coche);
    return ligne;
}

QCoro::Task<> PeremptionPage::_demarquer()
{
    // The page may be destroyed while the dialog is open; this pointer turns null then, and the
    // members are read only after the check below.
    QPointer<PeremptionPage> soi(this);
    const QString titre = QStringLiteral("Démarquer ") + FormatFr::nombre(qint64(_selection.size()), QStringLiteral("lot"))
                          + QStringLiteral(" ?");
    const bool confirme = co_await confirmer(this, titre, QStringLiteral("Ils sortent du stock avec le motif « Périmé »."),
                                             QStringLiteral("Démarquer"));
    if (!confirme || !estAffichee(QPointer<QWidget>(soi.data())))
        co_return;
    const std::vector<QString> lots(_selection.begin(), _selection.end());
    if (executer(this, _session, [&] { stocksDe(_session).demarquerPerimes(lots); },
                 QStringLiteral("Lots périmés démarqués."))) {
        // Reached only on success; after a refusal the ticks stay for another try.
        _selection.clear();
        _lire();
    }
}
