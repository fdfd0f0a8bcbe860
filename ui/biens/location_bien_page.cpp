/*
 * Shows one lease with its rent schedule and lets a user with the rights collect rent or end the
 * lease. Two observations feed _location and _echeances; a change of the lease reloads a loaded
 * page, where charger reads the property, the customers and the rights, and construireCorps builds
 * the body from them. Collecting and ending are coroutines that wait for the user's answer before
 * they call the service.
 */
#include "ui/biens/location_bien_page.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/echeancier_location.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/formats_biens.h"
#include "ui/biens/saisie_montant.h"
#include "ui/biens/vocabulaire_contrats.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/menu_document.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The menu's closure builds the schedule document on demand, from the lease and the due dates held
// at that moment. The menu stays hidden until construireCorps finds a lease.
LocationBienPage::LocationBienPage(SessionController &session, QString uuid, QWidget *parent)
    : PageFiche(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _monnaie(Monnaie::parDefaut())
    , _document(new MenuDocument([this] { return echeancier(); }))
{
    setObjectName(QStringLiteral("locationBien"));
    page()->placerSousTitre(new BandeauSynchro(session));
    _document->hide();
    page()->ajouterAction(_document);
    AppDatabase &db = *session.db();
    const auto &table = db.locationsBiensLocales();
    _surveillance = db.surveiller(table, {.condition = table.uuid().egal(_uuid)},
                                  [this](const std::vector<LocationBienLocale> &lignes) {
                                      // No line leaves _location empty, which the body shows as
                                      // not found. Before the first load nothing is reloaded,
                                      // since charger will read _location itself.
                                      _location = lignes.empty() ? std::nullopt : std::optional(lignes.front());
                                      if (estChargee())
                                          recharger();
                                  });
    _surveillanceEcheances = biensDe(session).observerEcheances(_uuid, tenir(_echeances));
}

LocationBienPage::~LocationBienPage() = default;

QCoro::Task<> LocationBienPage::charger()
{
    // The context hangs on the lease's property, so without a lease it is left as it was;
    // construireCorps then returns before using it.
    if (_location)
        _contexte = contexteBien(_session, _location->bienUuid());
    co_return;
}

// Needs a lease: value throws when _location is empty. The menu that calls this is hidden in that
// case.
DocumentSimple LocationBienPage::echeancier()
{
    return echeancierLocation(*_session.db(), _location.value(), _echeances,
                              _contexte.bien ? _contexte.bien->nom() : QStringLiteral("Bien"),
                              _contexte.clients.value(_location->clientUuid(), QStringLiteral("Client")), _monnaie);
}

QWidget *LocationBienPage::construireCorps()
{
    // Set again at each build, since the lease can appear or vanish while the page is open.
    _document->setVisible(_location.has_value());
    if (!_location) {
        definirTitre(QString());
        return ecranVide(QStringLiteral("Location introuvable."));
    }
    definirTitre(_location->numeroContrat().value_or(QStringLiteral("Location")));
    // The closure reads _location when it runs, so a body built later uses the lease of that
    // moment.
    return corpsEnMonnaie(_session, _monnaie, [this] { return _corps(*_location); });
}

QWidget *LocationBienPage::_corps(const LocationBienLocale &location)
{
    auto *corps = new QWidget;
    QVBoxLayout *colonne = colonneCorps(corps);

    QLabel *nom =
        ajouterTexte(colonne, QStringLiteral("nom"), _contexte.bien ? _contexte.bien->nom() : QStringLiteral("Bien"));
    nom->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: bold;"));
    ajouterTexte(colonne, QStringLiteral("locataire"),
                 QStringLiteral("Locataire : ") + _contexte.clients.value(location.clientUuid(), QStringLiteral("Client")));
    QString periode = QStringLiteral("Du ") + FormatFr::dateIso(location.dateDebut());
    // A lease without an end date shows its start alone, as in Du 01/03/2024  -  échéance le 5.
    if (location.dateFin())
        periode += QStringLiteral(" au ") + FormatFr::dateIso(location.dateFin());
    periode += QStringLiteral("  -  échéance le %1").arg(location.jourEcheance());
    ajouterTexte(colonne, QStringLiteral("periode"), periode);
    QString montants = QStringLiteral("Loyer ") + _monnaie.formater(location.loyerMineur()) + QStringLiteral(" + charges ")
                       + _monnaie.formater(location.chargesMineur());
    // A deposit of 0 is left out, while charges of 0 are still shown.
    if (location.depotMineur() >= 1)
        montants += QStringLiteral("  -  dépôt ") + _monnaie.formater(location.depotMineur());
    ajouterTexte(colonne, QStringLiteral("montants"), montants);
    const bool enCours = location.statut() == texteDe(LocationBienLocaleStatut::en_cours);
    // Whatever is not en_cours is presented as terminated; the reason is added if there is one and
    // it is not empty.
    if (!enCours) {
        QString resiliation = QStringLiteral("Résiliée le ") + FormatFr::dateIso(location.dateResiliation());
        if (location.motifResiliation() && !location.motifResiliation()->isEmpty())
            resiliation += QStringLiteral(" : ") + *location.motifResiliation();
        ajouterTexte(colonne, QStringLiteral("resiliation"), resiliation)
            ->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(vocabulaire_contrats::rouge).name()));
    }
    auto *separateur = new QFrame;
    separateur->setFrameShape(QFrame::HLine);
    colonne->addWidget(separateur);
    ajouterTexte(colonne, QStringLiteral("titreEcheances"), QStringLiteral("Échéances de loyer"))
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));

    const QSet<QString> &droits = _contexte.droits;
    // Either right is enough to collect: managing property payments or managing leases.
    const bool encaissable = droits.contains(droits::immobilier_paiements_manage)
                             || droits.contains(droits::immobilier_locations_manage);
    // Taken at each build: a page left open overnight shows the new day's lateness.
    const QString aujourdhui = BiensService::dateIso(biensDe(_session).aujourdhui());
    for (const EcheanceLoyerLocale &echeance : _echeances)
        colonne->addWidget(_ligneEcheance(echeance, aujourdhui, encaissable));

    // Ending takes both a running lease and its own right; the right to manage leases does not
    // give it.
    if (enCours && droits.contains(droits::immobilier_locations_resilier)) {
        const QColor rouge = QColor::fromRgba(vocabulaire_contrats::rouge);
        auto *resilier = new QPushButton(icones::icone(icones::Forme::annulee, rouge), QStringLiteral("Résilier la location"));
        resilier->setObjectName(QStringLiteral("resilier"));
        resilier->setCursor(Qt::PointingHandCursor);
        resilier->setAutoDefault(false);
        donnerRole(resilier, Role::contour);
        resilier->setStyleSheet(QStringLiteral("color: %1;").arg(rouge.name()));
        // Copied so that the action does not depend on a lease that the observation may replace.
        const QString uuid = location.uuid();
        connect(resilier, &QPushButton::clicked, this,
                [this, uuid] { lancerAction(this, [this, uuid] { return _resilier(uuid); }); });
        colonne->addWidget(resilier);
    }
    colonne->addStretch(1);
    return corps;
}

// Draws one due date; its icon, colour and detail come from affichageEcheance, which is given the
// day passed in. The uuid and the shape are kept as properties of the row.
QWidget *LocationBienPage::_ligneEcheance(const EcheanceLoyerLocale &echeance, const QString &aujourdhui,
                                          bool encaissable)
{
    const vocabulaire_contrats::AffichageEcheance affichage =
        vocabulaire_contrats::affichageEcheance(echeance, aujourdhui, _monnaie);
    auto *ligne = new LigneCompte(icones::dessin(affichage.forme, 22, affichage.couleur),
                                  FormatFr::dateIso(echeance.dateEcheance()) + QStringLiteral("  -  ")
                                      + _monnaie.formater(echeance.montantMineur()),
                                  affichage.detail);
    ligne->setObjectName(QStringLiteral("echeance"));
    ligne->setProperty("uuid", echeance.uuid());
    ligne->setProperty("forme", static_cast<int>(affichage.forme));
    // The status decides, not the amounts: a due date gets the button as long as it is not marked
    // paye.
    if (encaissable && echeance.statut() != texteDe(EcheanceLoyerLocaleStatut::paye)) {
        auto *encaisser = new QPushButton(QStringLiteral("Encaisser"));
        encaisser->setObjectName(QStringLiteral("encaisser"));
        encaisser->setFlat(true);
        encaisser->setCursor(Qt::PointingHandCursor);
        encaisser->setAutoDefault(false);
        // The due date is copied into both closures because _echeances can be replaced between the
        // drawing and the click.
        connect(encaisser, &QPushButton::clicked, this,
                [this, echeance] { lancerAction(this, [this, echeance] { return _encaisser(echeance); }); });
        ligne->ajouterFin(encaisser);
    }
    return ligne;
}

// Takes the due date by value: the coroutine suspends while the amount is typed, and a reference
// could dangle by then.
QCoro::Task<> LocationBienPage::_encaisser(EcheanceLoyerLocale echeance)
{
    const QPointer<QWidget> moi(this);
    const std::optional<qint64> montant =
        co_await saisirMontant(this, _monnaie, QStringLiteral("Encaisser le loyer"),
                               vocabulaire_contrats::reste(echeance.montantMineur(), echeance.montantPayeMineur()));
    // The page may be gone after the wait, so moi is tested before this is used again; without an
    // amount nothing is collected.
    if (!montant || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { biensDe(_session).payerEcheance(echeance.uuid(), *montant); },
             QStringLiteral("Loyer encaissé."));
}

// Asks for confirmation, then ends the lease. uuid is a by-value parameter and lives in the
// coroutine's frame, so the closure can hold it by reference while the awaited call runs.
QCoro::Task<> LocationBienPage::_resilier(QString uuid)
{
    co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Résilier cette location ?"),
        QStringLiteral("Les échéances futures non payées seront supprimées et le bien redeviendra disponible."),
        [this, &uuid] { biensDe(_session).resilier(uuid); },
        QStringLiteral("Location résiliée."),
        QStringLiteral("Résilier"));
}
