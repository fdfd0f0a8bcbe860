/*
 * Edits one group of rights, or a new one when no uuid is given. charger fills the members from
 * the catalogue file and the management service, construireCorps builds its widgets from those
 * members, and every edit is written back to them. Ticking a box or opening a section calls
 * reconstruire, so _nom, _description, _coches and _ouvertes must hold whatever has to outlive a
 * body. Saving and deleting both run inside executer, and the page closes only when it returns
 * true.
 */
#include "ui/groupes/groupe_form_page.h"

#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "gestion/codes_groupe.h"
#include "ui/commun/fermer_page.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/commun/executer.h"
#include "gestion/gestion_exception.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "ui/gestion/gestion_de.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

// The state is set before the caller connects a slot, so building a box never counts as a click.
QCheckBox *caseACocher(const QString &nom, const QString &texte, bool cochee, bool active)
{
    auto *boite = new QCheckBox(texte);
    boite->setObjectName(nom);
    boite->setChecked(cochee);
    boite->setEnabled(active);
    boite->setCursor(Qt::PointingHandCursor);
    return boite;
}

QWidget *avertissementSysteme()
{
    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("avertissementSysteme"));
    // The # selector limits the background and radius to this frame; a bare rule would also reach
    // the labels inside it.
    carte->setStyleSheet(QStringLiteral("#avertissementSysteme { background: %1; border-radius: 8px; }").arg(QColor(couleurs::fondAvertissement).name()));
    auto *rangee = new QHBoxLayout(carte);
    rangee->setContentsMargins(14, 12, 14, 12);
    rangee->setSpacing(10);
    auto *cadenas = new QLabel;
    cadenas->setPixmap(icones::dessin(icones::Forme::cadenas, 20, QColor(couleurs::texteAvertissement)));
    rangee->addWidget(cadenas, 0, Qt::AlignTop);
    rangee->addWidget(texteSimple(QStringLiteral("texteSysteme"), Role::texte,
                                  QStringLiteral("Groupe système : il ne peut pas être modifié.")),
                      1);
    return carte;
}

} // namespace

GroupeFormPage::GroupeFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : GroupeFormPage(session, std::move(uuid), fichierCatalogueDroits(), parent)
{
}

GroupeFormPage::GroupeFormPage(SessionController &session, std::optional<QString> uuid, QString fichierCatalogue,
                               QWidget *parent)
    : PageChargee(QStringLiteral("Groupe"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _fichierCatalogue(std::move(fichierCatalogue))
    , _page(page())
{
    setObjectName(QStringLiteral("groupeForm"));
}

// Nothing is awaited here; co_return alone makes this a coroutine, as the overridden signature
// requires. The members are filled before any body is built from them.
QCoro::Task<> GroupeFormPage::charger()
{
    try {
        _catalogue = chargerCatalogueDroits(_fichierCatalogue);
    } catch (const GestionException &refus) {
        // The form stays usable: the group's own codes are kept and saved.
        _erreurCatalogue = refus.message();
    }
    GestionService &gestion = gestionDe(_session);
    _mesCodes = gestion.mesDroits();
    // Without a uuid both _groupe and _introuvable keep their defaults, which means a new group.
    // With one, an empty answer marks the group as not found.
    if (_uuid) {
        _groupe = gestion._groupe(*_uuid);
        _introuvable = !_groupe;
    }
    _utilisateurSysteme = gestion.groupeSysteme();
    if (_groupe) {
        _nom = _groupe->name();
        // A group without a description is edited as an empty text.
        _description = _groupe->description().value_or(QString());
        const QStringList codes = codesDuGroupe(*_groupe);
        _coches = QSet<QString>(codes.begin(), codes.end());
    }
    if (!_introuvable) {
        definirTitre(_groupe ? QStringLiteral("Groupe") : QStringLiteral("Nouveau groupe"));
        // Deletion is offered only for a group that exists and is not a system one. The button
        // goes on the page's title bar rather than in the body, so rebuilding the body does not
        // add a second one.
        if (_groupe && !_groupe->systeme()) {
            auto *suppression = new QToolButton;
            suppression->setObjectName(QStringLiteral("supprimer"));
            suppression->setToolTip(QStringLiteral("Supprimer"));
            suppression->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::rouge)));
            suppression->setIconSize(QSize(22, 22));
            suppression->setAutoRaise(true);
            suppression->setCursor(Qt::PointingHandCursor);
            connect(suppression, &QToolButton::clicked, this,
                    [this] { lancerAction(this, [this] { return _supprimer(); }); });
            _page->ajouterAction(suppression);
        }
    }
    co_return;
}

bool GroupeFormPage::_lectureSeule() const
{
    return _groupe && _groupe->systeme();
}

// Tells whether the user may change a code: a system user may change them all, others the ones
// they hold or that are ticked now. If the group has A and B and the user holds only A, both boxes
// are active; once B is unticked, the next rebuild greys it.
bool GroupeFormPage::_delegable(const QString &code) const
{
    return _utilisateurSysteme || _mesCodes.contains(code) || _coches.contains(code);
}

// Builds a whole new body from the members each time, so nothing typed or ticked may live in the
// widgets alone.
QWidget *GroupeFormPage::construireCorps()
{
    // Cleared first because the not-found branch returns without creating a name field, and the
    // pointer must not keep naming one from an earlier body.
    _champNom = nullptr;
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    if (_introuvable) {
        disposition->addWidget(ecranVide(QStringLiteral("Groupe introuvable.")));
        return corps;
    }
    const bool lectureSeule = _lectureSeule();
    if (lectureSeule)
        disposition->addWidget(avertissementSysteme());
    if (_erreurCatalogue)
        disposition->addWidget(texteSimple(QStringLiteral("erreurCatalogue"), Role::erreur, *_erreurCatalogue));

    _champNom = new ChampTexte(QStringLiteral("Nom du groupe *"));
    _champNom->setObjectName(QStringLiteral("nom"));
    _champNom->champ()->setText(_nom);
    _champNom->setEnabled(!lectureSeule);
    // Copies each keystroke into _nom, from which both the next rebuild and the save read. The
    // text is set before connecting, so filling the field does not trigger the slot.
    connect(_champNom->champ(), &QLineEdit::textChanged, this, [this](const QString &texte) { _nom = texte; });
    disposition->addWidget(_champNom);
    auto *description = new ChampTexte(QStringLiteral("Description"));
    description->setObjectName(QStringLiteral("description"));
    description->champ()->setText(_description);
    description->setEnabled(!lectureSeule);
    connect(description->champ(), &QLineEdit::textChanged, this,
            [this](const QString &texte) { _description = texte; });
    disposition->addWidget(description);

    // Counts every ticked code, including those that no catalogue section lists. With an
    // unreadable catalogue there are no sections, yet this number still shows what the group
    // holds.
    QLabel *compteur = texteSimple(QStringLiteral("compteur"), Role::texte,
                                   QStringLiteral("Droits accordés : %1").arg(_coches.size()));
    compteur->setStyleSheet(QStringLiteral("font-weight: 700;"));
    disposition->addWidget(compteur);
    if (!_utilisateurSysteme) {
        disposition->addWidget(texteSimple(
            QStringLiteral("noteDelegation"), Role::petit,
            QStringLiteral("Vous ne pouvez accorder que les droits que vous possédez (les autres sont grisés).")));
    }
    for (const SectionDroits &section : _catalogue)
        disposition->addWidget(_section(section));

    if (!lectureSeule) {
        auto *enregistrer = new QPushButton(QStringLiteral("Enregistrer le groupe"));
        enregistrer->setObjectName(QStringLiteral("enregistrer"));
        // Keeps the Enter key from pressing the button when the page sits in a dialog.
        enregistrer->setAutoDefault(false);
        enregistrer->setCursor(Qt::PointingHandCursor);
        donnerRole(enregistrer, Role::primaire);
        connect(enregistrer, &QPushButton::clicked, this, &GroupeFormPage::_enregistrer);
        disposition->addWidget(enregistrer);
    }
    return corps;
}

// Builds the card of one section: a header with its count, then the boxes when it is open. With
// eight codes of which three are ticked, the header shows "3 / 8", greyed codes included.
QWidget *GroupeFormPage::_section(const SectionDroits &section)
{
    QStringList codes;
    QStringList delegables;
    for (const auto &[code, libelle] : section.codes) {
        codes.append(code);
        if (_delegable(code))
            delegables.append(code);
    }
    const auto cochee = [this](const QString &code) { return _coches.contains(code); };
    const qsizetype cochees = std::ranges::count_if(codes, cochee);
    const bool lectureSeule = _lectureSeule();

    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("section"));
    carte->setProperty("libelle", section.libelle);
    donnerRole(carte, Role::carte);
    auto *disposition = new QVBoxLayout(carte);
    disposition->setContentsMargins(14, 10, 14, 10);
    disposition->setSpacing(6);

    // Open sections are remembered by label, so they stay open across rebuilds; two sections with
    // the same label would open and close together.
    const bool ouverte = _ouvertes.contains(section.libelle);
    auto *entete = new QToolButton;
    entete->setObjectName(QStringLiteral("enteteSection"));
    entete->setText(section.libelle);
    entete->setCheckable(true);
    entete->setChecked(ouverte);
    entete->setAutoRaise(true);
    entete->setCursor(Qt::PointingHandCursor);
    // Buttons write white on the theme's navy; this one sits on a white card.
    entete->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(QColor(couleurs::texteChip).name()));
    auto *rangee = new QHBoxLayout;
    rangee->addWidget(entete, 1, Qt::AlignLeft);
    rangee->addWidget(
        texteSimple(QStringLiteral("compteSection"), Role::secondaire, QStringLiteral("%1 / %2").arg(cochees).arg(codes.size())));
    disposition->addLayout(rangee);
    // The label is copied into the slot, which runs long after this method's reference parameter
    // is gone.
    connect(entete, &QToolButton::clicked, this, [this, libelle = section.libelle](bool ouvrir) {
        if (ouvrir)
            _ouvertes.insert(libelle);
        else
            _ouvertes.remove(libelle);
        reconstruire();
    });
    // A closed section stops at its header, so its boxes are not even created.
    if (!ouverte)
        return carte;

    // The bulk box acts only on the codes the user may change. The empty list is excluded because
    // all_of is true on it, which would show a ticked box with nothing behind it. With A and B
    // changeable and ticked and C greyed and unticked, the box is ticked while the header reads "2
    // / 3".
    if (!lectureSeule && !delegables.isEmpty()) {
        auto *tout = caseACocher(QStringLiteral("toutCocher"), QStringLiteral("Tout cocher / décocher"),
                                 std::ranges::all_of(delegables, cochee), true);
        tout->setStyleSheet(QStringLiteral("font-style: italic;"));
        // clicked fires on user action only, unlike toggled, which setChecked would also trigger.
        // The list is captured by copy because it is local to this call.
        connect(tout, &QCheckBox::clicked, this, [this, delegables](bool coche) { _cocher(delegables, coche); });
        disposition->addWidget(tout);
    }
    for (const auto &[code, libelle] : section.codes) {
        const bool active = !lectureSeule && _delegable(code);
        auto *boite = caseACocher(code, libelle, _coches.contains(code), active);
        // A single box passes a list of one code, so it shares the path of the bulk box.
        connect(boite, &QCheckBox::clicked, this, [this, code](bool coche) { _cocher({code}, coche); });
        disposition->addWidget(boite);
        QLabel *texteCode = texteSimple(QStringLiteral("codeDroit"), Role::petit, code);
        texteCode->setStyleSheet(QStringLiteral("font-size: 11px; margin-left: 26px;"));
        disposition->addWidget(texteCode);
    }
    return carte;
}

// Applies one state to all the given codes. Adding a code already ticked or removing an absent one
// changes nothing, so the bulk box can pass its full list whatever is ticked.
void GroupeFormPage::_cocher(const QStringList &codes, bool coche)
{
    for (const QString &code : codes) {
        if (coche)
            _coches.insert(code);
        else
            _coches.remove(code);
    }
    // The counters, the bulk box and the greyed boxes all derive from _coches, so the body is
    // rebuilt rather than patched.
    reconstruire();
}

// Saves the form: checks the name, then changes the loaded group or creates one.
void GroupeFormPage::_enregistrer()
{
    // The length is measured without surrounding spaces, so " a " counts as 1 and is refused. No
    // service call is made in that case.
    if (!controlerChamps(this, {{_champNom, _nom.trimmed().size() < 2, QStringLiteral("2 caractères minimum")}}))
        return;
    // What was loaded decides between the two calls: a group gives its uuid and is modified, none
    // means a creation.
    const std::optional<QString> uuid = _groupe ? std::optional(_groupe->uuid()) : std::nullopt;
    const bool fait = executer(
        this, _session,
        [&] {
            GestionService &gestion = gestionDe(_session);
            if (uuid) {
                // Sends the complete set of ticked codes, including those not shown in any
                // section, so codes missing from the catalogue are not lost by saving.
                gestion.modifierGroupe(*uuid, {{"name", _nom.toStdString()},
                                               {"description", _description.toStdString()},
                                               {"permissions", tableauCodes(codesTries(_coches.values()))}});
            } else {
                gestion.creerGroupe(_nom, _description, _coches);
            }
        },
        QStringLiteral("Groupe enregistré."));
    // After a failure the page stays open with the user's input intact.
    if (fait)
        fermerPage(this);
}

// Asks for confirmation, then deletes the group. The coroutine is suspended while the question is
// open, so the page may change or disappear in the meantime.
QCoro::Task<> GroupeFormPage::_supprimer()
{
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer ce groupe ?"),
                                             QStringLiteral("Il ne doit plus être attribué à aucun utilisateur."));
    // The order matters: moi becomes null if the page is destroyed, so it is tested before
    // _groupe, which is a member of that page, is read.
    if (!confirme || !estAffichee(moi) || !_groupe)
        co_return;
    const QString uuid = _groupe->uuid();
    if (executer(this, _session, [&] { gestionDe(_session).supprimerGroupe(uuid); }, QStringLiteral("Groupe supprimé.")))
        fermerPage(this);
}
