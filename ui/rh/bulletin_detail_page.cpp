/*
 * Shows one payslip with its lines, totals and the actions its status and the user's rights allow.
 * A watch on the payslip drives the page: each delivery refreshes the payslip, names, lines and
 * rights together, then rebuilds the body from them. The buttons call the payroll service and
 * change nothing in the page themselves, apart from a successful deletion, which closes it. The
 * helpers that build the body's parts read the payslip without a check, so they may run only once
 * the body's builder has found one.
 */
#include "ui/rh/bulletin_detail_page.h"

#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/pastille.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/menu_document.h"
#include "ui/commun/executer.h"
#include "ui/rh/document_bulletin.h"
#include "ui/rh/paie_de.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The theme styles labels through its style sheet: sizes, weights and
// colours go the same way, or it would win.
QLabel *texte(const QString &nom, const QString &contenu, qreal points = 0, int graisse = QFont::Normal,
              std::optional<QRgb> couleur = std::nullopt)
{
    QLabel *etiquette = texteSimple(nom, Role::texte, contenu);
    // QLabel would otherwise guess the format, and a wording that contains tags would be rendered
    // instead of shown as typed.
    etiquette->setTextFormat(Qt::PlainText);
    // Only what differs from the theme is added to the weight: 12.5 points in a normal weight
    // gives "font-weight: 400; font-size: 12.5pt;", while 0 points leaves the size to the theme. A
    // colour is written as #rrggbb, without its alpha.
    QString style = QStringLiteral("font-weight: %1;").arg(graisse);
    if (points > 0)
        style += QStringLiteral(" font-size: %1pt;").arg(points);
    if (couleur)
        style += QStringLiteral(" color: %1;").arg(QColor::fromRgba(*couleur).name());
    etiquette->setStyleSheet(style);
    return etiquette;
}

// One amount row: the label at the left, the value at the right.
QWidget *ligneMontant(const QString &nom, const QString &libelle, const QString &valeur, bool gras = false,
                      bool discret = false)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(nom);
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 2, 0, 2);
    const std::optional<QRgb> gris = discret ? std::optional(couleurs::gris) : std::nullopt;
    rangee->addWidget(texte(QStringLiteral("libelle"), libelle, discret ? 12.5 : 0, gras ? QFont::Bold : QFont::Normal, gris),
                      1);
    // gras wins over discret for the value: 17 points and bold for gras, 12.5 points and normal
    // for discret, the theme's size and medium weight for neither. The label grows bold but never
    // larger.
    rangee->addWidget(texte(QStringLiteral("valeur"), valeur, gras ? 17 : discret ? 12.5 : 0,
                            gras ? QFont::Bold : discret ? QFont::Normal : QFont::Medium, gris),
                      0, Qt::AlignRight);
    return ligne;
}

} // namespace

// The document menu's function dereferences _bulletin, so the menu starts hidden and is shown only
// while a payslip is there. The watch is opened after the menu has been created and placed, since
// _recevoir uses it.
BulletinDetailPage::BulletinDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _document(new MenuDocument([this] { return documentBulletin(*_session.db(), *_bulletin); }))
{
    setObjectName(QStringLiteral("bulletinDetail"));
    _document->hide();
    page()->ajouterAction(_document);
    _surveillance = paieDe(session).observerBulletin(
        _uuid, [this](const std::optional<BulletinLocal> &bulletin) { _recevoir(bulletin); });
    montrerSansCharger();
}

BulletinDetailPage::~BulletinDetailPage() = default;

QCoro::Task<> BulletinDetailPage::charger()
{
    // There is nothing to load, as the watch delivers the payslip. The co_return is still needed:
    // it makes this function a coroutine, which is how it produces its task.
    co_return;
}

// Takes each delivery of the watch, with an empty optional when there is no payslip. All state is
// replaced before the rebuild at the end, so the body never mixes an old payslip with new lines.
void BulletinDetailPage::_recevoir(const std::optional<BulletinLocal> &bulletin)
{
    _bulletin = bulletin;
    // Cleared first, so that a missing payslip or a failed read leaves no names, lines or rights
    // from the previous delivery.
    _noms.clear();
    _lignesBulletin.clear();
    _droits.clear();
    if (_bulletin) {
        PaieService &paie = paieDe(_session);
        reussir(this, [&] {
            _noms = nomsEmployes(*_session.db());
            _lignesBulletin = paie.lignes(_uuid);
            // Rights are read last: if one of the reads above throws, _droits stays empty and
            // _actions offers no button.
            _droits = paie.mesDroits();
        });
    }
    definirTitre(_bulletin ? PaieService::libellePeriode(_bulletin->periode()) : QString());
    _document->setVisible(_bulletin.has_value());
    // Deliveries repeat but the banner must be placed once, so the page is searched for an
    // existing one. It is added with the first payslip that arrives.
    if (!page()->findChild<BandeauSynchro *>() && _bulletin)
        page()->placerSousTitre(new BandeauSynchro(_session));
    reconstruire();
}

// Builds the body from the state _recevoir stored. This check protects _entete, _totaux and
// _actions, which all dereference _bulletin.
QWidget *BulletinDetailPage::construireCorps()
{
    if (!_bulletin)
        return ecranVide(QStringLiteral("Bulletin introuvable."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("fiche"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    colonne->addWidget(_entete());
    // The payment date is optional, and its row is left out when there is none.
    if (_bulletin->datePaiement()) {
        colonne->addWidget(texte(QStringLiteral("datePaiement"), QStringLiteral("Payé le ") + *_bulletin->datePaiement(), 0,
                                 QFont::Normal, couleurs::gris));
    }
    colonne->addWidget(separateur());
    colonne->addWidget(_lignes());
    colonne->addWidget(separateur());
    colonne->addWidget(_totaux());
    colonne->addWidget(_actions());
    // The status is stored as text, so it is compared with the text of the enum value.
    if (_bulletin->statut() == texteDe(BulletinLocalStatut::brouillon)) {
        QLabel *note = texte(QStringLiteral("noteBrouillon"),
                             QStringLiteral("Brouillon : il est recalculé à chaque calcul du mois tant qu'il n'est "
                                            "pas validé."),
                             12.5, QFont::Normal, couleurs::gris);
        note->setWordWrap(true);
        colonne->addWidget(note);
    }
    colonne->addStretch(1);
    return corps;
}

QWidget *BulletinDetailPage::_entete() const
{
    auto *entete = new QWidget;
    entete->setObjectName(QStringLiteral("entete"));
    auto *rangee = new QHBoxLayout(entete);
    rangee->setContentsMargins(0, 0, 0, 0);
    // An employee whose uuid is not among the names, or names that could not be read, gives the
    // plain word "Employé".
    rangee->addWidget(texte(QStringLiteral("nomEmploye"), _noms.value(_bulletin->employeUuid(), QStringLiteral("Employé")),
                            19, QFont::Bold),
                      1);
    rangee->addWidget(pastilleStatutBulletin(_bulletin->statut()), 0, Qt::AlignVCenter);
    return entete;
}

QWidget *BulletinDetailPage::_lignes() const
{
    const Monnaie monnaie = monnaieSession(_session);
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("lignes"));
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    for (const BulletinLigneLocale &ligne : _lignesBulletin) {
        // Only the exact text "retenue" makes a deduction, shown in red with "- " before the
        // amount; any other direction is shown as a gain, without sign or colour.
        const bool retenue = ligne.sens() == QLatin1String("retenue");
        auto *rangee = new QWidget;
        rangee->setObjectName(QStringLiteral("ligne"));
        auto *disposition = new QHBoxLayout(rangee);
        disposition->setContentsMargins(0, 2, 0, 2);
        disposition->addWidget(texte(QStringLiteral("libelle"), ligne.libelle()), 1);
        disposition->addWidget(texte(QStringLiteral("montant"),
                                     (retenue ? QStringLiteral("- ") : QString()) + monnaie.formater(ligne.montantMineur()),
                                     0, QFont::DemiBold, retenue ? std::optional(couleurs::rouge) : std::nullopt),
                               0, Qt::AlignRight);
        colonne->addWidget(rangee);
    }
    return bloc;
}

// The figures are the ones stored on the payslip; nothing is added up from the lines above, so the
// two blocks agree only as far as the stored data does. Net pay is the one bold row, and the
// employer's contributions the one discreet row.
QWidget *BulletinDetailPage::_totaux() const
{
    const Monnaie monnaie = monnaieSession(_session);
    const BulletinLocal &b = *_bulletin;
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("totaux"));
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(2);
    colonne->addWidget(ligneMontant(QStringLiteral("brut"), QStringLiteral("Salaire brut"), monnaie.formater(b.brutMineur())));
    colonne->addWidget(ligneMontant(QStringLiteral("baseImposable"), QStringLiteral("Base imposable"),
                                    monnaie.formater(b.baseImposableMineur())));
    colonne->addWidget(ligneMontant(QStringLiteral("its"), QStringLiteral("ITS"), monnaie.formater(b.itsMineur())));
    colonne->addWidget(ligneMontant(QStringLiteral("cotisationsSalariales"), QStringLiteral("Cotisations salariales"),
                                    monnaie.formater(b.cotisationsEmployeMineur())));
    colonne->addWidget(ligneMontant(QStringLiteral("net"), QStringLiteral("NET À PAYER"), monnaie.formater(b.netMineur()), true));
    colonne->addWidget(ligneMontant(QStringLiteral("cotisationsPatronales"),
                                    QStringLiteral("Cotisations patronales (coût employeur)"),
                                    monnaie.formater(b.cotisationsEmployeurMineur()), false, true));
    return bloc;
}

// Offers what the status allows: a draft can be validated or deleted, each with its own right, and
// a validated payslip can be marked paid. Any other status gives an empty block. The rights
// checked are those of the last delivery.
QWidget *BulletinDetailPage::_actions()
{
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("actions"));
    auto *grille = new QGridLayout(actions);
    grille->setContentsMargins(0, 8, 0, 0);
    grille->setSpacing(8);
    const QString statut = _bulletin->statut();
    const QString uuid = _uuid;
    std::vector<QPushButton *> boutons;
    if (statut == texteDe(BulletinLocalStatut::brouillon) && _droits.contains(droits::rh_paie_valider)) {
        QPushButton *valider = boutonRole(QStringLiteral("valider"), QStringLiteral("Valider"), Role::primaire);
        connect(valider, &QPushButton::clicked, this, [this, uuid] {
            executer(this, _session, [&] { paieDe(_session).validerBulletin(uuid); }, QStringLiteral("Bulletin validé."));
        });
        boutons.push_back(valider);
    }
    // Either right is enough to record the payment, whereas validating a draft takes
    // rh_paie_valider itself.
    if (statut == texteDe(BulletinLocalStatut::valide)
        && (_droits.contains(droits::rh_paie_manage) || _droits.contains(droits::rh_paie_valider))) {
        QPushButton *payer = boutonRole(QStringLiteral("payer"), QStringLiteral("Marquer payé"), Role::primaire);
        connect(payer, &QPushButton::clicked, this, [this, uuid] {
            executer(this, _session, [&] { paieDe(_session).payerBulletin(uuid); },
                     QStringLiteral("Paiement enregistré."));
        });
        boutons.push_back(payer);
    }
    if (statut == texteDe(BulletinLocalStatut::brouillon) && _droits.contains(droits::rh_paie_supprimer)) {
        QPushButton *supprimer = boutonRole(QStringLiteral("supprimer"), QStringLiteral("Supprimer"), Role::destructif);
        // Deletion waits for an answer from the user, so it runs as a coroutine started through
        // lancerAction, unlike the two direct calls above.
        connect(supprimer, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
        boutons.push_back(supprimer);
    }
    // Fills two columns row by row: button 0 goes to row 0, column 0, button 1 to row 0, column 1,
    // and a third would start row 1. With only the delete right, that button takes the first cell.
    for (std::size_t i = 0; i < boutons.size(); ++i)
        grille->addWidget(boutons[i], int(i / 2), int(i % 2));
    return actions;
}

QCoro::Task<> BulletinDetailPage::_supprimer()
{
    // The page may be destroyed while the question is open. The QPointer then becomes null, so it
    // is tested after the wait, before any member is used.
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer ce bulletin ?"),
                                             QStringLiteral("Vous pourrez le recalculer ensuite."));
    if (!confirme || !estAffichee(moi))
        co_return;
    const QString uuid = _uuid;
    // The page closes only if the deletion succeeded; otherwise it stays open on the payslip.
    if (executer(this, _session, [&] { paieDe(_session).supprimerBulletin(uuid); }, QStringLiteral("Bulletin supprimé.")))
        fermerPage(this);
}
