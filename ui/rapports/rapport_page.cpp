/*
 * Shows one report and keeps its choices, its loading and its exports in step. A changed choice
 * goes through _recharger(), which numbers the load, shows the progress view and starts
 * _charger(); the answer fills _elements and _origine or sets a message, and _montrer() rebuilds
 * the body from the state. The screen, the shared text and the document are all made from those
 * same stored elements. The first load waits for the first showing, since the session's currency
 * has to be read before the figures are formatted.
 */
#include "ui/rapports/rapport_page.h"

#include "data/orvantis_exception.h"
#include "documents/document_simple.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "socle/base/operation_interrompue_exception.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/menu_document.h"
#include "ui/commun/sortie_document.h"
#include "ui/rapports/contenu_rapport.h"
#include "ui/rapports/dialogue_plage.h"
#include "ui/rapports/formes_rapport.h"
#include "ui/rapports/vues_rapport.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/commun/puces_choix.h"
#include "ui/traces_ui.h"

#include <QHBoxLayout>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Shown for a failure that is not a RapportIndisponible, the one kind whose own message reaches
// the screen.
const QString texteIndisponible = QStringLiteral("Rapport indisponible.");

// The code stands for the period among the chips, and the click handler searches for the period by
// comparing codes, so each period needs a distinct one.
QString codePeriode(PeriodeRapport periode)
{
    switch (periode) {
    case PeriodeRapport::aujourdhui:
        return QStringLiteral("aujourdhui");
    case PeriodeRapport::sept:
        return QStringLiteral("sept");
    case PeriodeRapport::mois:
        return QStringLiteral("mois");
    case PeriodeRapport::annee:
        return QStringLiteral("annee");
    case PeriodeRapport::perso:
        return QStringLiteral("perso");
    }
    return {};
}

QWidget *bandeauHorsLigne(const QString &texte)
{
    auto *bandeau = new QWidget;
    bandeau->setObjectName(QStringLiteral("bandeauHorsLigne"));
    bandeau->setAttribute(Qt::WA_StyledBackground);
    // The selector names this widget, so the background and rounded corners do not spread to the
    // icon and the text inside it.
    bandeau->setStyleSheet(QStringLiteral("#bandeauHorsLigne { background: %1; border-radius: 6px; }")
                               .arg(QColor(couleurs::fondAvertissement).name()));
    auto *disposition = new QHBoxLayout(bandeau);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::nuageBarre, 20, QColor(couleurs::texteAvertissement)));
    disposition->addWidget(icone, 0, Qt::AlignTop);
    disposition->addWidget(texteSimple(QStringLiteral("texteHorsLigne"), Role::texte, texte), 1);
    return bandeau;
}

} // namespace

// _annee is read from _horloge, not from the parameter, which has been moved from by then. This
// works because _horloge is declared before _annee; the same holds for _controles and the layout
// built on it. The clock must not be empty, as it is called here.
RapportPage::RapportPage(SessionController &session, const EntreeRapport &entree, Horloge horloge, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _entree(entree)
    , _horloge(std::move(horloge))
    , _page(new PageTitree(entree.titre, this))
    , _controles(new QWidget)
    , _dispositionControles(new QVBoxLayout(_controles))
    , _annee(_horloge().date().year())
{
    setObjectName(QStringLiteral("rapportPage"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);

    // The menu gets a function, not a document, so what it obtains is made from the figures held
    // when it asks.
    auto *menu = new MenuDocument([this] { return _document(); });
    menu->setObjectName(QStringLiteral("document"));
    _page->ajouterAction(menu);
    QToolButton *actualiser =
        PageTitree::boutonIcone(icones::Forme::synchro, QStringLiteral("actualiser"), QStringLiteral("Actualiser"));
    connect(actualiser, &QToolButton::clicked, this, [this] { _recharger(); });
    _page->ajouterAction(actualiser);

    _dispositionControles->setContentsMargins(0, 0, 0, 0);
    _page->contenu()->addWidget(_controles);
    _construireControles();
    // The state is still attente here, so this places the progress view; nothing is read until the
    // page is shown.
    _montrer();
}

void RapportPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // A widget gets this event at each showing. The flag turns true the first time and its former
    // value is tested, so coming back to the page does not load it again.
    if (std::exchange(_ouverte, true))
        return;
    // After the first frame, so that the page shows before it reads.
    QTimer::singleShot(0, this, [this] {
        // Before the load, because _charger() formats the figures with this currency.
        _monnaie = monnaieSession(_session);
        _recharger();
    });
}

// The clock is read at each call, so a page left open past midnight loads up to the new day.
PlageDates RapportPage::_bornes() const
{
    return bornesPeriode(_periode, _horloge().date(), _plage);
}

// For the ventes report on 15 March 2024 with the starting choices, this gives du=2024-03-01,
// au=2024-03-15 and groupe=jour. A report with neither a period nor a year sends no parameters.
ParametresRapport RapportPage::_parametres() const
{
    ParametresRapport params;
    if (_entree.avecPeriode) {
        const PlageDates bornes = _bornes();
        params[QStringLiteral("du")] = dateParametre(bornes.debut);
        params[QStringLiteral("au")] = dateParametre(bornes.fin);
        if (_entree.cle == QStringLiteral("ventes"))
            params[QStringLiteral("groupe")] = _groupe;
    }
    if (_entree.avecAnnee)
        params[QStringLiteral("annee")] = QString::number(_annee);
    return params;
}

void RapportPage::_recharger()
{
    // Taking a new number is what makes every load still under way out of date.
    const int numero = ++_derniereCharge;
    _etat = Etat::chargement;
    // Before _charger(), which may finish without suspending: called after it, the progress state
    // would have to be undone.
    _montrer();
    _charger(numero, _entree.cle, _parametres());
}

// The key and parameters are taken by value because the coroutine outlives the call that starts
// it, and nobody awaits it. Failures therefore have to be dealt with in here, and the page may be
// destroyed while the answer is awaited.
QCoro::Task<> RapportPage::_charger(int numero, QString cle, ParametresRapport params)
{
    const QPointer<RapportPage> page(this);
    std::optional<RapportCharge> charge;
    std::exception_ptr echec = co_await echecDeTache([&]() -> QCoro::Task<> {
        // Looked up when the load runs. Without services the load counts as interrupted, not
        // failed, so no message is shown.
        ServicesSociete *services = _session.services();
        if (!services)
            throw OperationInterrompueException();
        charge = co_await services->rapports.charger(cle, params);
    });
    // The page is tested first, since the next test reads one of its members. If loads 4 and 5
    // were started, the answer to 4 finds _derniereCharge at 5 and leaves without touching the
    // page, whether it succeeded or failed.
    if (!page || numero != _derniereCharge || (echec && estInterruption(echec)))
        co_return;
    // Turning the data into elements can throw as well. Catching it here sends such a report down
    // the same path as a failed load, instead of leaving the progress view in place.
    if (!echec) {
        echec = echecDe([&] {
            _elements = contenuRapport(_entree.cle, charge->donnees, _groupe, FormesRapport(_monnaie));
            _origine = {charge->horsLigne, charge->local, charge->le};
        });
    }
    if (echec) {
        _etat = Etat::echec;
        // Set before the failure is sorted, so the handlers that only log leave this general text.
        _message = texteIndisponible;
        try {
            // Thrown again only to sort it by type: a RapportIndisponible gives its own message to
            // the user, while a refusal is logged by its code and other exceptions as a warning.
            std::rethrow_exception(echec);
        } catch (const RapportIndisponible &indisponible) {
            _message = indisponible.message();
        } catch (const OrvantisException &refus) {
            qCInfo(tracesUi, "Rapport %s non montré : %s", qUtf8Printable(_entree.cle), qUtf8Printable(refus.code()));
        } catch (const std::exception &erreur) {
            qCWarning(tracesUi, "Rapport %s en échec : %s", qUtf8Printable(_entree.cle), erreur.what());
        }
    } else {
        _etat = Etat::pret;
    }
    _montrer();
}

// A fixed period is applied at once. The custom one changes nothing until the dialogue hands back
// a range, and asking for it again opens the dialogue with the range kept from last time.
void RapportPage::_choisirPeriode(PeriodeRapport periode)
{
    if (periode != PeriodeRapport::perso) {
        _periode = periode;
        _construireControles();
        _recharger();
        return;
    }
    // The chips show the period kept until the range is chosen.
    _construireControles();
    const QPointer<RapportPage> page(this);
    // The range is chosen between 1 January 2020 and today. The callback holds a guarded pointer
    // because the page may be gone when the answer comes.
    choisirPlage(this, _plage, QDate(2020, 1, 1), _horloge().date(), [page](PlageDates plage) {
        if (!page)
            return;
        // The range and the period are both set before the reload, which reads them through
        // _bornes().
        page->_plage = plage;
        page->_periode = PeriodeRapport::perso;
        page->_construireControles();
        page->_recharger();
    });
}

// Empties the controls and builds them again from the current choices, so the selected chip, the
// year and the state of its arrows cannot differ from the members. It does not load anything;
// callers do that afterwards.
void RapportPage::_construireControles()
{
    // Out of the page now, deleted later: the click that rebuilds them may still be running.
    while (QLayoutItem *ancien = _dispositionControles->takeAt(0)) {
        if (QWidget *vue = ancien->widget()) {
            vue->setParent(nullptr);
            retirer(vue);
        }
        // The layout gave up the item with takeAt(), and deleting the item does not delete its
        // widget, which is dealt with above.
        delete ancien;
    }
    if (_entree.avecPeriode) {
        std::vector<std::pair<QString, QString>> choix;
        for (const auto &[periode, libelle] : periodesRapport())
            choix.emplace_back(codePeriode(periode), libelle);
        auto *barre = new QWidget;
        barre->setObjectName(QStringLiteral("barrePeriode"));
        auto *rangee = new QHBoxLayout(barre);
        rangee->setContentsMargins(0, 0, 0, 0);
        // The chips hand back a code, which is matched against the same list that built them to
        // find the period.
        QWidget *periodes = pucesChoix(choix, codePeriode(_periode), [this](const QString &code) {
            for (const auto &[periode, libelle] : periodesRapport())
                if (codePeriode(periode) == code)
                    _choisirPeriode(periode);
        });
        periodes->setObjectName(QStringLiteral("periodes"));
        rangee->addWidget(periodes);
        if (_entree.cle == QStringLiteral("ventes")) {
            rangee->addSpacing(16);
            QWidget *groupement = pucesChoix({{QStringLiteral("jour"), QStringLiteral("Par jour")},
                                              {QStringLiteral("mois"), QStringLiteral("Par mois")}},
                                             _groupe, [this](const QString &groupe) {
                                                 // This choice is both a parameter of the load and an
                                                 // input to contenuRapport(). Changing it starts a
                                                 // new load at once, so an answer asked for with the
                                                 // former grouping is dropped instead of being laid
                                                 // out with the new one.
                                                 _groupe = groupe;
                                                 _recharger();
                                             });
            groupement->setObjectName(QStringLiteral("groupement"));
            rangee->addWidget(groupement);
        }
        auto *defilement = new QScrollArea;
        defilement->setObjectName(QStringLiteral("defilementPeriode"));
        defilement->setWidget(barre);
        defilement->setWidgetResizable(true);
        defilement->setFrameShape(QFrame::NoFrame);
        defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The strip scrolls sideways only, so its height is fixed from the chips' own height plus
        // 12 pixels.
        defilement->setFixedHeight(barre->sizeHint().height() + 12);
        _dispositionControles->addWidget(defilement);
    }
    if (_entree.avecAnnee) {
        auto *selecteur = new QWidget;
        selecteur->setObjectName(QStringLiteral("selecteurAnnee"));
        auto *rangee = new QHBoxLayout(selecteur);
        rangee->addStretch(1);
        const auto chevron = [](const QString &nom, const QString &texte, const QString &infobulle) {
            auto *bouton = new QPushButton(texte);
            bouton->setObjectName(nom);
            bouton->setToolTip(infobulle);
            bouton->setAutoDefault(false);
            donnerRole(bouton, Role::texte);
            return bouton;
        };
        QPushButton *precedente = chevron(QStringLiteral("anneePrecedente"), QStringLiteral("‹"),
                                          QStringLiteral("Année précédente"));
        QPushButton *suivante =
            chevron(QStringLiteral("anneeSuivante"), QStringLiteral("›"), QStringLiteral("Année suivante"));
        // The year cannot go past the clock's current year; going back has no limit here.
        suivante->setEnabled(_annee < _horloge().date().year());
        QLabel *annee = texteSimple(QStringLiteral("annee"), Role::titre, QString::number(_annee));
        QFont police = annee->font();
        // QFontInfo gives the size in points even for a font set in pixels, for which QFont itself
        // answers -1.
        police.setPointSizeF(QFontInfo(police).pointSizeF() * 1.6);
        police.setBold(true);
        annee->setFont(police);
        // The controls are rebuilt as well, because the label and the next-year arrow depend on
        // the year: going from the current year to the one before enables that arrow.
        const auto changer = [this](int pas) {
            _annee += pas;
            _construireControles();
            _recharger();
        };
        // The helper is copied into each connection, since the local one ends with this method.
        connect(precedente, &QPushButton::clicked, this, [changer] { changer(-1); });
        connect(suivante, &QPushButton::clicked, this, [changer] { changer(1); });
        rangee->addWidget(precedente);
        rangee->addWidget(annee);
        rangee->addWidget(suivante);
        rangee->addStretch(1);
        _dispositionControles->addWidget(selecteur);
    }
}

// Replaces the whole body according to _etat, so the state and the data it needs must be set
// before the call.
void RapportPage::_montrer()
{
    if (_etat == Etat::attente || _etat == Etat::chargement) {
        _page->remplacerCorps(vueChargement());
        return;
    }
    if (_etat == Etat::echec) {
        QLabel *message = texteSimple(QStringLiteral("messageRapport"), Role::petit, _message);
        message->setAlignment(Qt::AlignCenter);
        auto *vue = new QWidget;
        auto *disposition = new QVBoxLayout(vue);
        disposition->addSpacing(48);
        disposition->addWidget(message);
        _page->remplacerCorps(vue);
        return;
    }
    // Only the ready state gets this far, with _elements and _origine filled by the same load.
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("chiffres"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    // No text for this origin means no banner.
    if (const std::optional<QString> horsLigne = texteHorsLigne(_origine))
        colonne->addWidget(bandeauHorsLigne(*horsLigne));
    for (const ElementRapport &element : _elements)
        colonne->addWidget(vueElement(element));
    auto *boutonPartager = new QPushButton(icones::icone(icones::Forme::partager, QColor(couleurs::marine)),
                                     QStringLiteral("Partager ce rapport"));
    boutonPartager->setObjectName(QStringLiteral("partagerRapport"));
    boutonPartager->setAutoDefault(false);
    donnerRole(boutonPartager, Role::contour);
    // The button is built only in the ready state, the one in which _texte() does not throw. Text
    // and title are gathered at the click.
    connect(boutonPartager, &QPushButton::clicked, this, [this] {
        const QPointer<QWidget> fenetre(this);
        Partage partage{.octets = {},
                        .nomFichier = DocumentSimple{.identite = {}, .titre = _entree.titre}.nomFichier().replace(
                            QStringLiteral(".pdf"), QStringLiteral(".txt")),
                        .texte = _texte(),
                        .sujet = _entree.titre};
        // The task owns the share data and checks the window again when it runs, as the page may
        // have closed since the click.
        lancerSortie(fenetre, [fenetre, partage = std::move(partage)]() -> QCoro::Task<> {
            if (fenetre)
                co_await partager(fenetre, partage);
        });
    });
    colonne->addWidget(boutonPartager, 0, Qt::AlignLeft);
    _page->remplacerCorps(corps);
}

// Guards both exports: every state but pret throws, each with its own code. After a failed load
// the message is the one shown on the page.
void RapportPage::_exigerChiffres() const
{
    if (_etat == Etat::attente)
        throw OrvantisException(QStringLiteral("rapport_non_charge"), QStringLiteral("Le rapport n'est pas encore chargé."));
    if (_etat == Etat::chargement)
        throw OrvantisException(QStringLiteral("rapport_en_cours"), QStringLiteral("Le rapport est en cours de chargement."));
    if (_etat == Etat::echec)
        throw OrvantisException(QStringLiteral("rapport_indisponible"), _message);
}

// A report without a period has no dates to print, even though _bornes() would still return some.
std::optional<PlageDates> RapportPage::_periodeExportee() const
{
    return _entree.avecPeriode ? std::optional(_bornes()) : std::nullopt;
}

QString RapportPage::_texte() const
{
    _exigerChiffres();
    return texteRapport(_entree.titre, _periodeExportee(), _elements);
}

DocumentSimple RapportPage::_document() const
{
    _exigerChiffres();
    // A session without a database is treated as an interruption, not as a refusal with a message.
    AppDatabase *db = _session.db();
    if (!db)
        throw OperationInterrompueException();
    return documentRapport(IdentiteDoc::charger(*db), _entree.titre, _periodeExportee(), _origine, _elements);
}
