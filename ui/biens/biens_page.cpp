#include "ui/biens/biens_page.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/navigation_globale.h"
#include "src/widgets/page_titree.h"
#include "ui/biens/bien_detail_page.h"
#include "ui/biens/bien_form_page.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/vocabulaire_biens.h"
#include "ui/commerciaux/pastille.h"
#include "ui/compte/ligne_compte.h"
#include "ui/referentiels/lignes_referentiels.h"
#include "ui/stocks/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The name first, then the code, then the town; a missing one counts as empty.
bool retenu(const BienLocal &bien, const QString &cle, const std::optional<QString> &statut)
{
    if (statut && bien.statut() != *statut)
        return false;
    return cle.isEmpty() || bien.nom().toLower().contains(cle)
           || bien.code().value_or(QString()).toLower().contains(cle)
           || bien.ville().value_or(QString()).toLower().contains(cle);
}

} // namespace

BiensPage::BiensPage(SessionController &session, int, QWidget *parent)
    : PageListeBiens(session, QStringLiteral("biens"), QStringLiteral("Biens"),
                QStringLiteral("Aucun bien. Ajoutez un immeuble, un terrain, un véhicule, du matériel..."), parent)
    , _session(session)
    , _monnaie(monnaieSession(session))
    , _recherche(new QLineEdit)
    , _puces(new QButtonGroup(this))
{
    page()->placerSousTitre(new BandeauSynchro(session));
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Nom, code ou ville"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    connect(_recherche, &QLineEdit::textChanged, this, [this] { actualiser(); });
    ajouterAuDessus(_recherche);
    ajouterAuDessus(_filtres());

    BiensService &biens = biensDe(session);
    if (biens.aUnDroit({droits::immobilier_biens_manage}))
        definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau bien"),
                     [&session] { NavigationGlobale::empiler(new BienFormPage(session)); });
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    garder(biens.observerBiens(tenir(_biens)));
    montrerSansCharger();
}

BiensPage::~BiensPage() = default;

QWidget *BiensPage::_filtres()
{
    auto *rangee = new QWidget;
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    const auto puce = [&](const QString &libelle, std::optional<QString> statut) {
        auto *bouton = new QPushButton(libelle);
        bouton->setObjectName(QStringLiteral("filtre-") + statut.value_or(QStringLiteral("tous")));
        bouton->setCheckable(true);
        bouton->setChecked(statut == _statut);
        bouton->setCursor(Qt::PointingHandCursor);
        donnerRole(bouton, Role::chip);
        _puces->addButton(bouton);
        connect(bouton, &QPushButton::clicked, this, [this, statut] {
            _statut = statut;
            actualiser();
        });
        disposition->addWidget(bouton);
    };
    puce(QStringLiteral("Tous"), std::nullopt);
    for (const QString &statut : vocabulaire_biens::statuts())
        puce(vocabulaire_biens::libelleStatut(statut), statut);
    disposition->addStretch(1);

    auto *defilement = new QScrollArea;
    defilement->setObjectName(QStringLiteral("filtres"));
    defilement->setWidget(rangee);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    defilement->setFixedHeight(rangee->sizeHint().height() + 12);
    return defilement;
}

std::vector<QWidget *> BiensPage::_lignes(const QSet<QString> &enAttente)
{
    const QString cle = _recherche->text().trimmed().toLower();
    std::vector<QWidget *> lignes;
    for (const BienLocal &bien : _biens) {
        if (retenu(bien, cle, _statut))
            lignes.push_back(_ligne(bien, enAttente.contains(bien.uuid())));
    }
    return lignes;
}

QWidget *BiensPage::_ligne(const BienLocal &bien, bool enAttente)
{
    QStringList parties{vocabulaire_biens::libelleType(bien.typeBien())};
    if (bien.ville())
        parties << *bien.ville();
    if (bien.prixVenteMineur())
        parties << QStringLiteral("Prix ") + _monnaie.formater(*bien.prixVenteMineur());
    if (bien.loyerMensuelMineur())
        parties << QStringLiteral("Loyer ") + _monnaie.formater(*bien.loyerMensuelMineur());
    LigneCompte *ligne = lignes_referentiels::ligne(vocabulaire_biens::badge(bien.typeBien(), bien.statut(), 36),
                                                    bien.nom(), parties.join(QStringLiteral("  -  ")), true, enAttente);
    ligne->couperTitre();
    ligne->ajouterFin(new Pastille(vocabulaire_biens::libelleStatut(bien.statut()),
                                   vocabulaire_biens::couleurStatut(bien.statut())));
    const QString uuid = bien.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new BienDetailPage(_session, uuid)); });
    return ligne;
}
