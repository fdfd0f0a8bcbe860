/*
 * Shows one month's payslips and lets the user walk from month to month. Each change of month goes
 * through _montrer, which sets _mois first, since periode() and every later read depend on it,
 * then subscribes to that month's payslips. The subscription's callback stores the rows in
 * _bulletins and _reconstruire turns them into a summary and a sorted list, or into an empty-state
 * text. A tap on a row opens the payslip by its uuid. The compute button only sends a request; the
 * rows come back through the subscription.
 */
#include "ui/rh/bulletins_mois.h"

#include "domain/format_fr.h"
#include "data/requete_surveillee.h"
#include "domain/calcul_monnaie.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/remplacement.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/rh/bulletin_detail_page.h"
#include "ui/rh/paie_de.h"
#include "ui/rh/rh_de.h"
#include "ui/commun/avec_monnaie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb indigo = couleurs::etat::indigo;
constexpr int tailleAvatar = 40;

// Keeps the hue and drops the opacity to 13 %, so the same colour serves as a pale background
// behind its own full-strength icon.
QColor teinte(QColor couleur)
{
    couleur.setAlphaF(0.13f);
    return couleur;
}

// Draws a pale disc with the receipt icon in full colour at its centre. The icon is half the
// avatar's side: 20 px in 40, so it starts at (40 - 20) / 2 = 10 on both axes.
QPixmap avatar(const QColor &couleur)
{
    QPixmap dessin(tailleAvatar, tailleAvatar);
    // A new QPixmap holds undefined pixels; without this fill the corners outside the disc would
    // show them.
    dessin.fill(Qt::transparent);
    QPainter peintre(&dessin);
    peintre.setRenderHint(QPainter::Antialiasing);
    // Without this the painter's default pen would draw an outline around the disc.
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(teinte(couleur));
    peintre.drawEllipse(dessin.rect());
    const int icone = tailleAvatar / 2;
    peintre.drawPixmap((tailleAvatar - icone) / 2, (tailleAvatar - icone) / 2,
                       icones::dessin(icones::Forme::recu, icone, couleur));
    return dessin;
}

QLabel *gras(const QString &nom, const QString &contenu)
{
    QLabel *etiquette = texteSimple(nom, Role::texte, contenu);
    etiquette->setStyleSheet(QStringLiteral("font-weight: 700;"));
    return etiquette;
}

} // namespace

// The labels and the zone are created without a parent; adding them to the layout below hands them
// over to this widget. The first _montrer comes last because it writes to the month label, the
// waiting notice and the zone.
BulletinsMois::BulletinsMois(SessionController &session, bool peutCalculer, QDate aujourdhui, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _libelleMois(new QLabel)
    , _attente(texteSimple(QStringLiteral("calculEnAttente"), Role::texte,
                           QStringLiteral("Calcul en attente de synchronisation (connexion requise).")))
    , _zone(new QVBoxLayout)
{
    setObjectName(QStringLiteral("bulletins"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);

    auto *entete = new QHBoxLayout;
    auto *precedent = flechePeriode("precedent", icones::Forme::retour, "Mois précédent");
    auto *suivant = flechePeriode("suivant", icones::Forme::fleche, "Mois suivant");
    _libelleMois->setObjectName(QStringLiteral("mois"));
    _libelleMois->setAlignment(Qt::AlignCenter);
    _libelleMois->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: 700;"));
    entete->addWidget(precedent);
    entete->addWidget(_libelleMois, 1);
    entete->addWidget(suivant);
    disposition->addLayout(entete);

    // Without the right to compute, the button is not created at all, so _calculer cannot be
    // reached from the page. The waiting notice below is shown to everyone.
    if (peutCalculer) {
        QPushButton *calculer = boutonRole(QStringLiteral("calculer"), QStringLiteral("Calculer les bulletins du mois"),
                                           Role::primaire);
        connect(calculer, &QPushButton::clicked, this, &BulletinsMois::_calculer);
        disposition->addWidget(calculer);
    }
    _attente->setStyleSheet(QStringLiteral("color: %1; font-size: 12.5pt;").arg(QColor::fromRgba(couleurs::aTraiter).name()));
    _attente->setWordWrap(true);
    disposition->addWidget(_attente);
    _zone->setContentsMargins(0, 0, 0, 0);
    disposition->addLayout(_zone);
    // The stretch stays after the zone, so a short list keeps to the top of the page.
    disposition->addStretch(1);

    // Both arrows start from _mois as it stands at the click, not from the month shown at
    // construction.
    connect(precedent, &QToolButton::clicked, this, [this] { _montrer(_mois.addMonths(-1)); });
    connect(suivant, &QToolButton::clicked, this, [this] { _montrer(_mois.addMonths(1)); });
    // _mois is kept on the first of the month, which exists in every month. From 31 March, one
    // month back would be clipped to 28 or 29 February, and one forward again would give that day
    // in March; from the 1st the steps are exact, and January goes back to December of the
    // previous year.
    _montrer(QDate(aujourdhui.year(), aujourdhui.month(), 1));
}

BulletinsMois::~BulletinsMois() = default;

// Moves the page to another month. The names are read before the subscription starts, because its
// callback sorts and labels the rows with them; they are read again at the next change of month.
void BulletinsMois::_montrer(const QDate &mois)
{
    _mois = mois;
    _libelleMois->setText(PaieService::libellePeriode(periode()));
    _suivreAttente();
    _noms = nomsEmployes(*_session.db());
    // The new subscription takes the place of the previous month's in _suivi. Its callback
    // captures this, which is why the handle is a member of the widget.
    _suivi = paieDe(_session).observerBulletins(periode(), [this](const std::vector<BulletinLocal> &bulletins) {
        _bulletins = bulletins;
        _reconstruire();
    });
}

void BulletinsMois::_suivreAttente()
{
    _attente->setVisible(paieDe(_session).generationEnAttente(periode()));
}

void BulletinsMois::_calculer()
{
    // Copied once, so the request names the month shown at the press.
    const QString mois = periode();
    // Never disabled: each press asks the server once more.
    if (executer(this, _session, [&] { paieDe(_session).demanderGeneration(mois); },
                 QStringLiteral("Calcul demandé : les bulletins arrivent à la synchronisation.")))
        _suivreAttente();
}

// Rebuilds the whole content from _bulletins and _noms. The sorted pointers lead into _bulletins,
// so they are good only for the length of this call and must not be kept by a row.
void BulletinsMois::_reconstruire()
{
    // Character codes, as stored; a payslip without its employee comes first.
    // Pointers are sorted: moving the rows trips g++ 12's uninitialised
    // warning on their optional texts.
    std::vector<const BulletinLocal *> tries;
    for (const BulletinLocal &bulletin : _bulletins)
        tries.push_back(&bulletin);
    // Stable, so employees with the same name keep the order in which the table delivered them.
    std::stable_sort(tries.begin(), tries.end(), [this](const BulletinLocal *a, const BulletinLocal *b) {
        return _noms.value(a->employeUuid()) < _noms.value(b->employeUuid());
    });
    // Returns before the summary is built: an empty month shows the advice alone, without a zero
    // total.
    if (tries.empty()) {
        remplacer(_zone, _contenu,
                  ecranVide(QStringLiteral("Aucun bulletin pour ") + PaieService::libellePeriode(periode())
                            + QStringLiteral(".\nParamétrez les cotisations et le barème ITS, renseignez les "
                                             "salaires, puis calculez.")));
        return;
    }
    // Added up from the same integer amounts that the rows format, so the total does not gather
    // rounding errors from displayed values.
    qint64 net = 0;
    std::vector<QWidget *> lignes;
    for (const BulletinLocal *bulletin : tries) {
        net = CalculMonnaie::somme(net, bulletin->netMineur(), QStringLiteral("le net du mois"));
        lignes.push_back(_ligne(*bulletin));
    }
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(_resume(net));
    colonne->addWidget(lignes_referentiels::liste(lignes));
    remplacer(_zone, _contenu, contenu);
}

// Builds the tinted strip above the list. The count comes from _bulletins and the total from the
// caller, which has just summed those same rows.
QWidget *BulletinsMois::_resume(qint64 net) const
{
    auto *resume = new QWidget;
    resume->setObjectName(QStringLiteral("resume"));
    resume->setAttribute(Qt::WA_StyledBackground);
    const QColor couleur = QColor::fromRgba(indigo);
    const QColor fond = teinte(couleur);
    // The selector names the strip; a rule without it would also give the labels inside their own
    // background and rounded corners.
    resume->setStyleSheet(QStringLiteral("#resume { background: rgba(%1, %2, %3, %4); border-radius: 10px; }")
                              .arg(fond.red())
                              .arg(fond.green())
                              .arg(fond.blue())
                              .arg(fond.alphaF()));
    auto *rangee = new QHBoxLayout(resume);
    rangee->setContentsMargins(14, 10, 14, 10);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::paiements, 24, couleur));
    rangee->addWidget(icone);
    rangee->addWidget(texteSimple(QStringLiteral("nombre"), Role::texte,
                                  FormatFr::nombre(qint64(_bulletins.size()), QStringLiteral("bulletin"))
                                      + QStringLiteral("  -  net à payer ")));
    rangee->addWidget(gras(QStringLiteral("totalNet"), monnaieSession(_session).formater(net)));
    rangee->addStretch(1);
    return resume;
}

// The avatar and the badge both take the payslip's status, so they change together. A payslip
// whose employee is not in _noms is labelled "Employé".
QWidget *BulletinsMois::_ligne(const BulletinLocal &bulletin)
{
    const Monnaie monnaie = monnaieSession(_session);
    auto *ligne = new LigneCompte(avatar(couleurStatutBulletin(bulletin.statut())),
                                  _noms.value(bulletin.employeUuid(), QStringLiteral("Employé")),
                                  QStringLiteral("Brut ") + monnaie.formater(bulletin.brutMineur()));
    ligne->setObjectName(QStringLiteral("bulletin"));
    auto *fin = new QWidget;
    auto *colonne = new QVBoxLayout(fin);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    colonne->addWidget(gras(QStringLiteral("net"), monnaie.formater(bulletin.netMineur())), 0, Qt::AlignRight);
    colonne->addWidget(pastilleStatutBulletin(bulletin.statut()), 0, Qt::AlignRight);
    ligne->ajouterFin(fin);
    // The click comes long after this call, when _bulletins may have been replaced; the lambda
    // therefore holds a copy of the uuid and not the reference.
    const QString uuid = bulletin.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new BulletinDetailPage(_session, uuid)); });
    return ligne;
}
