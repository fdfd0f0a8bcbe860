/*
 * Shows one employee's record with the pay, leave balance, month's attendance, actions and leaves
 * that go with it. The constructor opens two subscriptions: one delivers the leaves, the other the
 * employee. Each employee delivery goes through _recevoir, which reads the rights and the related
 * figures again before rebuilding the page; a leave delivery replaces the list and rebuilds.
 * construireCorps and its helpers draw from these members and create only the buttons the rights
 * allow. The status and delete actions are coroutines, since they may wait for a confirmation.
 */
#include "ui/rh/employe_detail_page.h"

#include "domain/format_fr.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "rh/statuts_employe.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/rh/affichage_conges.h"
#include "ui/rh/ajustements_page.h"
#include "ui/rh/conge_form_page.h"
#include "ui/rh/employe_form_page.h"
#include "ui/rh/rh_de.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

using affichage_conges::couleurConge;

namespace {

constexpr int tailleAvatar = 64;

// What the status buttons say, in the order they come.
const std::pair<const char *, const char *> boutonsStatut[] = {
    {"actif", "Réactiver"},
    {"suspendu", "Suspendre"},
    {"parti", "Marquer parti"},
};

// 27.5, 30.0: acquired days come by half days.
QString jours(double nombre)
{
    return FormatFr::reel(nombre, 1, 1);
}

// Available days are those acquired less those taken: 27.5 acquired and 10 taken leave 17.5.
// Pending days are not deducted; with 3 of them the line ends with "3 en attente", so the reader
// can allow for them.
QString ligneSolde(int annee, const SoldeConges &solde)
{
    QString texte = QStringLiteral("Congés %1 : %2 j disponibles (acquis %3, pris %4")
                        .arg(annee)
                        .arg(jours(solde.joursAcquis - double(solde.joursPris)), jours(solde.joursAcquis))
                        .arg(solde.joursPris);
    // The closing bracket is added after this test, so the pending days fall inside the brackets
    // and a zero is not mentioned.
    if (solde.joursEnAttente >= 1)
        texte += QStringLiteral(", %1 en attente").arg(solde.joursEnAttente);
    return texte + QLatin1Char(')');
}

// The last count passes its plural in full, because in "jours de congé" the s falls inside the
// phrase and not at its end.
QString ligneMois(const ResumePresences &mois)
{
    return QStringLiteral("Ce mois : ") + FormatFr::nombre(mois.presents, QStringLiteral("présent")) + QStringLiteral(", ")
        + FormatFr::nombre(mois.retards, QStringLiteral("retard")) + QStringLiteral(", ")
        + FormatFr::nombre(mois.absences, QStringLiteral("absence")) + QStringLiteral(", ")
        + FormatFr::nombre(mois.joursConge, QStringLiteral("jour de congé"), QStringLiteral("jours de congé"));
}

// Changes only the weight, on a copy of the label's own font, so the size and family given by the
// role remain.
QLabel *titreGras(const QString &nom, const QString &texte)
{
    QLabel *titre = texteSimple(nom, Role::texte, texte);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    return titre;
}

QLabel *ligneTexte(const QString &nom, const QString &texte)
{
    QLabel *ligne = texteSimple(nom, Role::texte, texte);
    // These texts hold values typed by users. A QLabel left to itself guesses the format and would
    // render a value that looks like HTML as markup.
    ligne->setTextFormat(Qt::PlainText);
    ligne->setWordWrap(true);
    return ligne;
}

} // namespace

// The title starts empty and the edit button hidden, because neither the name nor the rights are
// known yet; _recevoir sets both. The subscriptions come after the button is in place, since their
// callbacks update the page.
EmployeDetailPage::EmployeDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _modifier(new QToolButton)
{
    setObjectName(QStringLiteral("employeDetail"));
    _modifier->setObjectName(QStringLiteral("modifier"));
    _modifier->setToolTip(QStringLiteral("Modifier"));
    _modifier->setIcon(icones::icone(icones::Forme::stylo, QColor(couleurs::surCouleur)));
    _modifier->setIconSize(QSize(24, 24));
    _modifier->setCursor(Qt::PointingHandCursor);
    _modifier->hide();
    connect(_modifier, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new EmployeFormPage(_session, _uuid)); });
    page()->ajouterAction(_modifier);
    // Both callbacks capture this, so the two handles are members and belong to the page.
    _suiviConges = rhDe(session).observerConges(
        [this](const std::vector<CongeLocal> &conges) {
            _conges = conges;
            reconstruire();
        },
        _uuid);
    _surveillance = rhDe(session).observerEmploye(
        _uuid, [this](const std::optional<EmployeLocal> &employe) { _recevoir(employe); });
    montrerSansCharger();
}

EmployeDetailPage::~EmployeDetailPage() = default;

// Has nothing to load: the data arrives through the subscriptions opened in the constructor.
QCoro::Task<> EmployeDetailPage::charger()
{
    co_return;
}

// Takes a new state of the employee, or none if the row is gone. All that was read for the former
// state is emptied first, so a missing employee, or a read that stops halfway, leaves neither old
// rights nor old figures on screen. With _droits empty, no action button is created.
void EmployeDetailPage::_recevoir(const std::optional<EmployeLocal> &employe)
{
    _employe = employe;
    _droits.clear();
    _remuneration.reset();
    _solde.reset();
    _mois.reset();
    if (_employe) {
        RhService &rh = rhDe(_session);
        reussir(this, [&] {
            // The attendance summary covers the whole calendar month, future days included: on 14
            // February 2024 it runs from the 1st to the 29th. The day comes from the service, so
            // both bounds rest on a single reading.
            const QDate aujourdhui = rh.aujourdhui();
            _droits = rh.mesDroits();
            _remuneration = rh.remuneration(_uuid);
            _solde = rh.soldeConges(_uuid);
            _mois = rh.resumePresences(_uuid, QDate(aujourdhui.year(), aujourdhui.month(), 1),
                                       QDate(aujourdhui.year(), aujourdhui.month(), aujourdhui.daysInMonth()));
        });
    }
    // The title is the matricule when there is one, otherwise the full name; an absent matricule
    // and an empty one are treated alike.
    definirTitre(!_employe ? QString()
                 : _employe->matricule().value_or(QString()).isEmpty() ? RhService::nomComplet(*_employe)
                                                                     : *_employe->matricule());
    _modifier->setVisible(_employe && _droits.contains(droits::rh_employes_manage));
    // This method runs again at each change of the row, so the search for an existing banner keeps
    // a second one from being created. It waits for the first delivery that holds an employee.
    if (!page()->findChild<BandeauSynchro *>() && _employe)
        page()->placerSousTitre(new BandeauSynchro(_session));
    // Comes last: the body is drawn from the members set above.
    reconstruire();
}

QWidget *EmployeDetailPage::construireCorps()
{
    // This test protects the whole body: _entete and _actions dereference _employe without
    // checking it, so they must be called only from here, after it.
    if (!_employe)
        return ecranVide(QStringLiteral("Employé introuvable."));
    const EmployeLocal &employe = *_employe;
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("fiche"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);
    colonne->addWidget(_entete());

    // Pairs each label with a value that may be absent. The dates are formatted only when present,
    // so an absent one stays absent and is skipped like the other fields.
    const std::pair<const char *, std::optional<QString>> contacts[] = {
        {"Téléphone : ", employe.telephone()},
        {"E-mail : ", employe.email()},
        {"Adresse : ", employe.adresse()},
        {"Département : ", employe.departement()},
        {"Embauche le ", employe.dateEmbauche() ? std::optional(FormatFr::dateIso(*employe.dateEmbauche())) : std::nullopt},
        {"Départ le ", employe.dateDepart() ? std::optional(FormatFr::dateIso(*employe.dateDepart())) : std::nullopt},
    };
    for (const auto &[libelle, valeur] : contacts) {
        // A field stored as an empty text is skipped as well, so no label stands without a value.
        if (valeur && !valeur->isEmpty())
            colonne->addWidget(ligneTexte(QStringLiteral("contact"), QString::fromUtf8(libelle) + *valeur));
    }

    // Either right is enough to see the pay: managing employees or managing payroll. _remuneration
    // is filled whatever the rights are, so this condition is what keeps the salary and the mobile
    // money number off the screen.
    const bool voitRemuneration =
        _droits.contains(droits::rh_employes_manage) || _droits.contains(droits::rh_paie_manage);
    if (voitRemuneration && _remuneration) {
        colonne->addWidget(separateur());
        colonne->addWidget(titreGras(QStringLiteral("salaireBase"),
                                     QStringLiteral("Salaire de base : ")
                                         + monnaieSession(_session).formater(_remuneration->salaireBaseMineur())));
        const QString mobile = _remuneration->mobileMoney().value_or(QString());
        if (!mobile.isEmpty())
            colonne->addWidget(ligneTexte(QStringLiteral("mobileMoney"), QStringLiteral("Mobile money : ") + mobile));
    }
    colonne->addWidget(separateur());
    // The balance and the month are drawn only if _recevoir managed to read them; the rest of the
    // page does not depend on them.
    if (_solde)
        colonne->addWidget(ligneTexte(QStringLiteral("solde"), ligneSolde(rhDe(_session).aujourdhui().year(), *_solde)));
    if (_mois)
        colonne->addWidget(ligneTexte(QStringLiteral("mois"), ligneMois(*_mois)));
    colonne->addWidget(_actions());
    colonne->addWidget(titreGras(QStringLiteral("titreConges"), QStringLiteral("Congés")));
    colonne->addWidget(_listeConges());
    colonne->addStretch(1);
    return corps;
}

// The avatar and the badge are both built from the status, so a change of status must rebuild this
// header, which reconstruire does.
QWidget *EmployeDetailPage::_entete() const
{
    const EmployeLocal &employe = *_employe;
    auto *entete = new QWidget;
    entete->setObjectName(QStringLiteral("entete"));
    auto *rangee = new QHBoxLayout(entete);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    auto *avatar = new QLabel;
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setPixmap(avatarEmploye(employe.nom(), employe.statut(), tailleAvatar));
    rangee->addWidget(avatar, 0, Qt::AlignTop);

    auto *textes = new QVBoxLayout;
    textes->setSpacing(4);
    textes->addWidget(titreGras(QStringLiteral("nomComplet"), RhService::nomComplet(employe)));
    if (employe.fonction() && !employe.fonction()->isEmpty())
        textes->addWidget(ligneTexte(QStringLiteral("fonction"), *employe.fonction()));
    textes->addWidget(pastilleStatutEmploye(employe.statut()), 0, Qt::AlignLeft);
    rangee->addLayout(textes, 1);
    return entete;
}

// Collects the permitted buttons first and places them afterwards, so a missing right leaves no
// hole in the grid. The rights are those read at the last delivery of the employee.
QWidget *EmployeDetailPage::_actions()
{
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("actions"));
    std::vector<QPushButton *> boutons;
    // Leave can be requested from here only for an active employee; for one who is suspended or
    // gone the button is absent, even with the right.
    if (_droits.contains(droits::rh_conges_manage) && _employe->statut() == texteDe(EmployeLocalStatut::actif)) {
        QPushButton *conge =
            boutonRole(QStringLiteral("demanderConge"), QStringLiteral("Demander un congé"), Role::primaire);
        connect(conge, &QPushButton::clicked, this,
                [this] { NavigationGlobale::empiler(new CongeFormPage(_session, _uuid)); });
        boutons.push_back(conge);
    }
    if (_droits.contains(droits::rh_paie_manage)) {
        QPushButton *ajustements =
            boutonRole(QStringLiteral("ajustements"), QStringLiteral("Primes et retenues"), Role::contour);
        connect(ajustements, &QPushButton::clicked, this,
                [this] { NavigationGlobale::empiler(new AjustementsPage(_session, _uuid)); });
        boutons.push_back(ajustements);
    }
    if (_droits.contains(droits::rh_employes_manage)) {
        for (const auto &[statut, libelle] : boutonsStatut) {
            const QString cle = QString::fromUtf8(statut);
            // The current status is not offered again: a suspended employee gets "Réactiver" and
            // "Marquer parti", an active one "Suspendre" and "Marquer parti".
            if (cle == _employe->statut())
                continue;
            QPushButton *changer =
                boutonRole(QStringLiteral("statut-") + cle, QString::fromUtf8(libelle), Role::contour);
            // The key is captured by value, because the click comes after the loop and its local
            // variables are gone.
            connect(changer, &QPushButton::clicked, this,
                    [this, cle] { lancerAction(this, [this, cle] { return _changerStatut(cle); }); });
            boutons.push_back(changer);
        }
    }
    if (_droits.contains(droits::rh_employes_supprimer)) {
        QPushButton *supprimer = boutonRole(QStringLiteral("supprimer"), QStringLiteral("Supprimer"), Role::destructif);
        supprimer->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::rouge)));
        connect(supprimer, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
        boutons.push_back(supprimer);
    }
    // Two a row: four labels side by side do not fit the page's column.
    auto *grille = new QGridLayout(actions);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setSpacing(8);
    // Fills the grid row by row: index 0 goes to row 0, column 0, index 1 to its right, and index
    // 3 to row 1, column 1. An odd count leaves the last row half filled.
    for (std::size_t i = 0; i < boutons.size(); ++i)
        grille->addWidget(boutons[i], int(i / 2), int(i % 2));
    return actions;
}

// Draws the leaves in the order the subscription delivered them, each with its type, number of
// days, period and a badge coloured by status.
QWidget *EmployeDetailPage::_listeConges() const
{
    if (_conges.empty()) {
        QLabel *aucun = texteSimple(QStringLiteral("aucunConge"), Role::secondaire, QStringLiteral("Aucun congé."));
        return aucun;
    }
    std::vector<QWidget *> lignes;
    for (const CongeLocal &conge : _conges) {
        auto *ligne = new LigneCompte(QPixmap(),
                                      libelleDe(typesConge, conge.typeConge()) + QStringLiteral("  -  ")
                                          + QString::number(conge.nombreJours()) + QStringLiteral(" j"),
                                      QStringLiteral("Du ") + FormatFr::dateIso(conge.dateDebut()) + QStringLiteral(" au ")
                                          + FormatFr::dateIso(conge.dateFin()));
        ligne->setObjectName(QStringLiteral("conge"));
        // The line is built with an empty pixmap; hiding the icon label keeps it from taking up
        // room on the left.
        ligne->icone()->hide();
        ligne->ajouterFin(new Pastille(libelleDe(statutsConge, conge.statut()), couleurConge(conge.statut())));
        lignes.push_back(ligne);
    }
    return lignes_referentiels::liste(lignes);
}

// Only "parti" asks for confirmation; the other statuses are applied at once. The parameter is
// taken by value, so the coroutine owns its text while it waits and does not depend on the
// caller's copy.
QCoro::Task<> EmployeDetailPage::_changerStatut(QString statut)
{
    // The page may be destroyed while the dialog is open. The guarded pointer then becomes null,
    // and it is tested after the wait, before any member is read.
    const QPointer<QWidget> moi(this);
    if (statut == texteDe(EmployeLocalStatut::parti)) {
        const bool confirme = co_await confirmer(this, QStringLiteral("Marquer comme parti ?"),
                                                 QStringLiteral("La date de départ sera aujourd'hui."),
                                                 QStringLiteral("Confirmer"));
        if (!confirme || !estAffichee(moi))
            co_return;
    }
    const QString uuid = _uuid;
    // Nothing is redrawn here: the changed row comes back through the employee subscription, and
    // _recevoir rebuilds the page.
    executer(this, _session, [&] { rhDe(_session).changerStatut(uuid, statut); });
}

// Asks first, then deletes. As in _changerStatut, the page must still be displayed after the wait;
// otherwise the coroutine ends without touching it, and nothing is deleted even if the user
// confirmed.
QCoro::Task<> EmployeDetailPage::_supprimer()
{
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer cet employé ?"),
                                             QStringLiteral("Impossible s'il a des congés ou des présences."));
    if (!confirme || !estAffichee(moi))
        co_return;
    const QString uuid = _uuid;
    // The page closes only when the deletion went through. If it is refused, the record stays open
    // and can still be used.
    if (executer(this, _session, [&] { rhDe(_session).supprimerEmploye(uuid); }, QStringLiteral("Employé supprimé.")))
        fermerPage(this);
}
