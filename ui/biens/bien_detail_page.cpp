/*
 * Lays out one property as a sheet, with the actions its status and the user's rights allow. The
 * watch started in the constructor keeps _bien in step with the row, charger reads the rights, and
 * construireCorps chooses between the "not found" screen and _corps. Changing, selling, leasing
 * and follow-up open pages of their own; deletion runs from here and closes the sheet once done.
 */
#include "ui/biens/bien_detail_page.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/biens/bien_form_page.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/elements_fiche.h"
#include "ui/biens/location_form_page.h"
#include "ui/biens/suivi_biens_page.h"
#include "ui/biens/vente_form_page.h"
#include "ui/biens/vocabulaire_biens.h"
#include "ui/commun/pastille.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

BienDetailPage::BienDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageFiche(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _monnaie(Monnaie::parDefaut())
    , _modifier(boutonTitre(QStringLiteral("modifier"), icones::Forme::stylo, QColor(couleurs::surCouleur), QStringLiteral("Modifier")))
{
    setObjectName(QStringLiteral("bienDetail"));
    page()->placerSousTitre(new BandeauSynchro(session));
    connect(_modifier, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new BienFormPage(_session, _uuid)); });
    page()->ajouterAction(_modifier);
    // The watch lives as long as the page, held by _surveillance. It must be given _uuid, since
    // the uuid parameter has already been moved from.
    _surveillance = biensDe(session).observerBien(_uuid, tenir(_bien));
}

// Defined here because the header only declares RequeteSurveillee, and the unique_ptr needs the
// full type to delete it.
BienDetailPage::~BienDetailPage() = default;

QCoro::Task<> BienDetailPage::charger()
{
    // Nothing is awaited: the co_return below is what makes this a coroutine, as the base class's
    // signature requires.
    _droits = biensDe(_session).mesDroits();
    co_return;
}

QWidget *BienDetailPage::construireCorps()
{
    // Decided at each build and not in the constructor, where neither the row nor the rights are
    // known yet.
    _modifier->setVisible(_bien && _droits.contains(droits::immobilier_biens_manage));
    if (!_bien) {
        // Clears the title, which would otherwise still name a property that has since gone.
        definirTitre(QString());
        return ecranVide(QStringLiteral("Bien introuvable."));
    }
    // The code is the title when there is one, the name otherwise.
    definirTitre(_bien->code().value_or(_bien->nom()));
    // _corps formats the prices with _monnaie, so it is called through corpsEnMonnaie and not
    // directly. _bien can be dereferenced there thanks to the test above.
    return corpsEnMonnaie(_session, _monnaie, [this] { return _corps(*_bien); });
}

QWidget *BienDetailPage::_corps(const BienLocal &bien)
{
    auto *corps = new QWidget;
    QVBoxLayout *colonne = colonneCorps(corps);

    // One colour, taken from the status, serves both the type's icon and the badge.
    const QColor couleur = vocabulaire_biens::couleurStatut(bien.statut());
    auto *entete = new QHBoxLayout;
    auto *icone = new QLabel;
    icone->setPixmap(vocabulaire_biens::iconeType(bien.typeBien(), 30, couleur));
    entete->addWidget(icone);
    QLabel *nom = texteFiche(QStringLiteral("nom"), bien.nom());
    nom->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: bold;"));
    entete->addWidget(nom, 1);
    entete->addWidget(new Pastille(vocabulaire_biens::libelleStatut(bien.statut()), couleur));
    colonne->addLayout(entete);

    QLabel *type = texteFiche(QStringLiteral("type"), vocabulaire_biens::libelleType(bien.typeBien()));
    type->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
    colonne->addWidget(type);
    // Address and town are both optional and only those present are joined: "Lyon" alone gives no
    // comma, and with neither there is no line.
    QStringList lieu;
    for (const auto &partie : {bien.adresse(), bien.ville()}) {
        if (partie)
            lieu << *partie;
    }
    if (!lieu.isEmpty())
        colonne->addWidget(texteFiche(QStringLiteral("lieu"), lieu.join(QStringLiteral(", "))));
    // Stored in hundredths, hence the 2: 8550 stands for 85.5 m². The number of rooms shares this
    // line and appears only with a surface.
    if (bien.surfaceCentiemes()) {
        QString surface = QStringLiteral("Surface : ") + FormatFr::decimal(*bien.surfaceCentiemes(), 2, 1) + QStringLiteral(" m²");
        if (bien.nombrePieces())
            surface += QStringLiteral("  -  ") + FormatFr::nombre(*bien.nombrePieces(), QStringLiteral("pièce"));
        colonne->addWidget(texteFiche(QStringLiteral("surface"), surface));
    }
    // Tests for presence, not for zero: a price of 0 is shown, a missing one has no line.
    if (bien.prixVenteMineur())
        colonne->addWidget(
            texteFiche(QStringLiteral("prix"), QStringLiteral("Prix de vente : ") + _monnaie.formater(*bien.prixVenteMineur())));
    if (bien.loyerMensuelMineur())
        colonne->addWidget(texteFiche(QStringLiteral("loyer"),
                                 QStringLiteral("Loyer mensuel : ") + _monnaie.formater(*bien.loyerMensuelMineur())));
    if (bien.description())
        colonne->addWidget(texteFiche(QStringLiteral("description"), *bien.description()));

    // Selling and leasing are offered for an available property only, each under its own right;
    // with any other status neither button is made.
    if (bien.statut() == texteDe(BienLocalStatut::disponible)) {
        // Takes a function that builds the form, so the form is created at the click and not along
        // with the sheet. The slot copies that function, because the locals captured by reference
        // here are gone by the time of a click.
        const auto ouvrir = [&](const char *nomBouton, icones::Forme forme, const QString &libelle,
                                std::function<QWidget *()> fabrique) {
            QPushButton *bouton = boutonFiche(QString::fromUtf8(nomBouton), forme, QColor(couleurs::surCouleur), libelle, Role::primaire);
            connect(bouton, &QPushButton::clicked, this, [fabrique] { NavigationGlobale::empiler(fabrique()); });
            colonne->addWidget(bouton);
        };
        // Copied for the slots: they run later, when the row behind bien may have been replaced.
        const QString uuid = bien.uuid();
        if (_droits.contains(droits::immobilier_biens_manage))
            ouvrir("vendre", icones::Forme::etiquette, QStringLiteral("Vendre"),
                   [this, uuid] { return new VenteFormPage(_session, uuid); });
        if (_droits.contains(droits::immobilier_locations_manage))
            ouvrir("louer", icones::Forme::cadenas, QStringLiteral("Louer"),
                   [this, uuid] { return new LocationFormPage(_session, uuid); });
    }
    // Offered whatever the status and the rights.
    QPushButton *suivi = boutonFiche(QStringLiteral("suivi"), icones::Forme::reglages, QColor(couleurs::marine),
                                     QStringLiteral("Suivi"), Role::contour);
    connect(suivi, &QPushButton::clicked, this,
            [this, uuid = bien.uuid()] { NavigationGlobale::empiler(new SuiviBiensPage(_session, uuid)); });
    colonne->addWidget(suivi);
    if (_droits.contains(droits::immobilier_biens_supprimer)) {
        QPushButton *supprimer = boutonSupprimer(QStringLiteral("Supprimer"));
        // _supprimer is a coroutine and a slot cannot await it, so lancerAction is given a
        // function that starts it.
        connect(supprimer, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
        colonne->addWidget(supprimer);
    }
    return corps;
}

QCoro::Task<> BienDetailPage::_supprimer()
{
    // The sales and leases named in the question are not looked up here; the page only calls
    // supprimerBien once the user has confirmed.
    const bool fait = co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Supprimer ce bien ?"),
        QStringLiteral("Impossible si le bien a des ventes ou des locations."),
        [this] { biensDe(_session).supprimerBien(_uuid); },
        QStringLiteral("Bien supprimé."));
    // Without a completed deletion the sheet stays open.
    if (fait)
        fermerPage(this);
}
