#include "ui/biens/bien_detail_page.h"

#include "biens/biens_service.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/action_page.h"
#include "src/widgets/confirmer.h"
#include "src/widgets/ecran_vide.h"
#include "src/widgets/navigateur.h"
#include "src/widgets/navigation_globale.h"
#include "src/widgets/page_titree.h"
#include "ui/biens/bien_form_page.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/formats_biens.h"
#include "ui/biens/location_form_page.h"
#include "ui/biens/suivi_biens_page.h"
#include "ui/biens/vente_form_page.h"
#include "ui/biens/vocabulaire_biens.h"
#include "ui/commerciaux/pastille.h"
#include "ui/compte/fermer_page.h"
#include "ui/gestion/executer.h"
#include "ui/stocks/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *texte(const QString &nom, const QString &contenu)
{
    auto *label = new QLabel(contenu);
    label->setObjectName(nom);
    label->setWordWrap(true);
    return label;
}

// The surface always shows its decimal part: 120.0, 85.25.
QString metresCarres(qint64 centiemes)
{
    const QString nombre = decimalCourt(centiemes, 2);
    return nombre.contains(QLatin1Char('.')) ? nombre : nombre + QStringLiteral(".0");
}

} // namespace

BienDetailPage::BienDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _monnaie(monnaieSession(session))
    , _modifier(new QToolButton)
{
    setObjectName(QStringLiteral("bienDetail"));
    page()->placerSousTitre(new BandeauSynchro(session));
    _modifier->setObjectName(QStringLiteral("modifier"));
    _modifier->setToolTip(QStringLiteral("Modifier"));
    _modifier->setIcon(icones::icone(icones::Forme::stylo, Qt::white));
    _modifier->setIconSize(QSize(24, 24));
    _modifier->setCursor(Qt::PointingHandCursor);
    _modifier->hide();
    connect(_modifier, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new BienFormPage(_session, _uuid)); });
    page()->ajouterAction(_modifier);
    _surveillance = biensDe(session).observerBien(_uuid, [this](const std::optional<BienLocal> &bien) {
        _bien = bien;
        if (estChargee())
            reconstruire();
    });
}

BienDetailPage::~BienDetailPage() = default;

QCoro::Task<> BienDetailPage::charger()
{
    _droits = biensDe(_session).mesDroits();
    co_return;
}

QWidget *BienDetailPage::construireCorps()
{
    _modifier->setVisible(_bien && _droits.contains(droits::immobilier_biens_manage));
    if (!_bien) {
        definirTitre(QString());
        return ecranVide(QStringLiteral("Bien introuvable."));
    }
    definirTitre(_bien->code().value_or(_bien->nom()));
    return _corps(*_bien);
}

QWidget *BienDetailPage::_corps(const BienLocal &bien)
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);

    const QColor couleur = vocabulaire_biens::couleurStatut(bien.statut());
    auto *entete = new QHBoxLayout;
    auto *icone = new QLabel;
    icone->setPixmap(vocabulaire_biens::iconeType(bien.typeBien(), 30, couleur));
    entete->addWidget(icone);
    QLabel *nom = texte(QStringLiteral("nom"), bien.nom());
    nom->setStyleSheet(QStringLiteral("font-size: 19pt; font-weight: bold;"));
    entete->addWidget(nom, 1);
    entete->addWidget(new Pastille(vocabulaire_biens::libelleStatut(bien.statut()), couleur));
    colonne->addLayout(entete);

    QLabel *type = texte(QStringLiteral("type"), vocabulaire_biens::libelleType(bien.typeBien()));
    type->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
    colonne->addWidget(type);
    QStringList lieu;
    for (const auto &partie : {bien.adresse(), bien.ville()}) {
        if (partie)
            lieu << *partie;
    }
    if (!lieu.isEmpty())
        colonne->addWidget(texte(QStringLiteral("lieu"), lieu.join(QStringLiteral(", "))));
    if (bien.surfaceCentiemes()) {
        QString surface = QStringLiteral("Surface : ") + metresCarres(*bien.surfaceCentiemes()) + QStringLiteral(" m²");
        if (bien.nombrePieces())
            surface += QStringLiteral("  -  %1 pièce(s)").arg(*bien.nombrePieces());
        colonne->addWidget(texte(QStringLiteral("surface"), surface));
    }
    if (bien.prixVenteMineur())
        colonne->addWidget(
            texte(QStringLiteral("prix"), QStringLiteral("Prix de vente : ") + _monnaie.formater(*bien.prixVenteMineur())));
    if (bien.loyerMensuelMineur())
        colonne->addWidget(texte(QStringLiteral("loyer"),
                                 QStringLiteral("Loyer mensuel : ") + _monnaie.formater(*bien.loyerMensuelMineur())));
    if (bien.description())
        colonne->addWidget(texte(QStringLiteral("description"), *bien.description()));

    if (bien.statut() == QLatin1String("disponible")) {
        const auto ouvrir = [&](const char *nomBouton, icones::Forme forme, const QString &libelle,
                                std::function<QWidget *()> fabrique) {
            auto *bouton = new QPushButton(icones::icone(forme, Qt::white), libelle);
            bouton->setObjectName(QString::fromUtf8(nomBouton));
            bouton->setCursor(Qt::PointingHandCursor);
            bouton->setAutoDefault(false);
            donnerRole(bouton, Role::primaire);
            connect(bouton, &QPushButton::clicked, this, [fabrique] { NavigationGlobale::empiler(fabrique()); });
            colonne->addWidget(bouton);
        };
        const QString uuid = bien.uuid();
        if (_droits.contains(droits::immobilier_biens_manage))
            ouvrir("vendre", icones::Forme::etiquette, QStringLiteral("Vendre"),
                   [this, uuid] { return new VenteFormPage(_session, uuid); });
        if (_droits.contains(droits::immobilier_locations_manage))
            ouvrir("louer", icones::Forme::cadenas, QStringLiteral("Louer"),
                   [this, uuid] { return new LocationFormPage(_session, uuid); });
    }
    auto *suivi = new QPushButton(icones::icone(icones::Forme::reglages, QColor(couleurs::marine)), QStringLiteral("Suivi"));
    suivi->setObjectName(QStringLiteral("suivi"));
    suivi->setCursor(Qt::PointingHandCursor);
    suivi->setAutoDefault(false);
    donnerRole(suivi, Role::contour);
    connect(suivi, &QPushButton::clicked, this,
            [this, uuid = bien.uuid()] { NavigationGlobale::empiler(new SuiviBiensPage(_session, uuid)); });
    colonne->addWidget(suivi);
    if (_droits.contains(droits::immobilier_biens_supprimer)) {
        auto *supprimer = new QPushButton(icones::icone(icones::Forme::supprimer, QColor(couleurs::rouge)),
                                          QStringLiteral("Supprimer"));
        supprimer->setObjectName(QStringLiteral("supprimer"));
        supprimer->setCursor(Qt::PointingHandCursor);
        supprimer->setAutoDefault(false);
        donnerRole(supprimer, Role::contour);
        supprimer->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::rouge).name()));
        connect(supprimer, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
        colonne->addWidget(supprimer);
    }
    return corps;
}

QCoro::Task<> BienDetailPage::_supprimer()
{
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer ce bien ?"),
                                             QStringLiteral("Impossible si le bien a des ventes ou des locations."));
    if (!confirme || !estAffichee(moi))
        co_return;
    const QString uuid = _uuid;
    if (executer(this, _session, [&] { biensDe(_session).supprimerBien(uuid); }, QStringLiteral("Bien supprimé.")))
        fermerPage(this);
}
