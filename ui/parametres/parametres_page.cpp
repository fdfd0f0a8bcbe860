/*
 * Shows the company's settings and stores each change as soon as it is made. Loading and _definir
 * both go through _lire, which refreshes the definitions, the values and the right to edit
 * together. construireCorps lays out the whole body; _construireReglages makes the part that
 * depends on the settings, where _groupes gathers the definitions and _controle picks a control by
 * type. After a change _reconstruire swaps that part alone, so the selectors and links around it
 * stay in place.
 */
#include "ui/parametres/parametres_page.h"

#include "gestion/droits.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "gestion/droits_utilisateur.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/executer.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "parametres/parametres_service.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/selecteurs/selecteur_devise_affichage.h"
#include "ui/selecteurs/selecteur_langue.h"
#include "socle/widgets/separateur.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "socle/base/traduction.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Out of its layout now, deleted later: a click may still be running in it.
void ecarter(QWidget *widget)
{
    // Losing its parent hides the widget and takes it out of the layout at once, which frees its
    // place for a replacement before the deletion happens.
    widget->setParent(nullptr);
    retirer(widget);
}

QLabel *titreSection(const QString &nom, const QString &texte)
{
    QLabel *titre = texteSimple(nom, Role::texte, texte);
    titre->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: %1;")
                             .arg(QColor(couleurs::marine).name()));
    titre->setContentsMargins(0, 16, 0, 4);
    return titre;
}

// A setting's line: its label (with the waiting badge beside it), the line
// under it when there is one, and the control at its end when there is one.
QWidget *ligneParametre(const ParametreDef &definition, QLabel *sousTitre, bool enAttente,
                        QWidget *controle = nullptr)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(definition.cle);
    auto *entete = new QHBoxLayout;
    entete->setSpacing(8);
    entete->addWidget(texteSimple(QStringLiteral("libelle"), Role::texte, definition.libelle), 1);
    if (enAttente)
        entete->addWidget(pastilleAttente(), 0, Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addLayout(entete);
    if (sousTitre)
        textes->addWidget(sousTitre);
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, 8, 0, 8);
    disposition->setSpacing(16);
    disposition->addLayout(textes, 1);
    if (controle)
        disposition->addWidget(controle, 0, Qt::AlignVCenter);
    return ligne;
}

QString titrePage()
{
    return traduction::tr(QStringLiteral("Paramètres"));
}

QToolButton *boutonPas(const QString &nom, const QString &texte, bool actif)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setText(texte);
    bouton->setEnabled(actif);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setFixedSize(36, 36);
    // A bound reached must read as such: the disabled button is paler.
    donnerRole(bouton, Role::primaire);
    return bouton;
}

} // namespace

ParametresPage::ParametresPage(SessionController &session, QWidget *parent)
    : PageChargee(titrePage(), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("parametres"));
}

void ParametresPage::changeEvent(QEvent *evenement)
{
    QWidget::changeEvent(evenement);
    if (evenement->type() != QEvent::LanguageChange)
        return;
    // The title and the labels were translated when they were built, so a new language needs the
    // full rebuild, not just the settings part.
    definirTitre(titrePage());
    reconstruire();
}

QCoro::Task<> ParametresPage::charger()
{
    // The read is synchronous and nothing here suspends; co_return only makes the method the
    // coroutine its return type asks for.
    _lire();
    co_return;
}

void ParametresPage::_lire()
{
    AppDatabase *db = _session.db();
    ServicesSociete *services = _session.services();
    // Without an open database or services the members keep what the last read gave them.
    if (!db || !services)
        return;
    _catalogue = services->parametres.catalogue();
    _valeurs = services->parametres.valeurs();
    _modifiable = mesDroits(*db).contains(droits::societe_edit);
}

void ParametresPage::_reconstruire()
{
    // Only the settings part is swapped when there is one and the catalogue still has entries.
    // Otherwise the body changes shape, to or from the empty screen, and is rebuilt whole.
    if (_reglages && !_catalogue.empty()) {
        auto *disposition = static_cast<QVBoxLayout *>(_corps->layout());
        // The index is read before the old part leaves the layout, as indexOf gives -1 afterwards.
        // With two selectors and a separator above it, the part sits at 3 and its replacement goes
        // back in at 3.
        const int place = disposition->indexOf(_reglages);
        ecarter(_reglages);
        _reglages = _construireReglages();
        disposition->insertWidget(place, _reglages);
        // A child added to a parent already on screen stays hidden until it is shown.
        _reglages->show();
        return;
    }
    reconstruire();
}

QWidget *ParametresPage::construireCorps()
{
    // Cleared first because the empty screen below returns without making a settings part:
    // _reconstruire would otherwise find a pointer into the previous body.
    _reglages = nullptr;
    auto *corps = new QWidget;
    _corps = corps;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    if (_catalogue.empty()) {
        disposition->addSpacing(48);
        disposition->addWidget(
            ecranVide(QStringLiteral("Paramètres non encore reçus du serveur.\nSynchronisez une première fois.")));
        return corps;
    }

    disposition->addWidget(new SelecteurLangue(_session.secrets()));
    disposition->addWidget(new SelecteurDeviseAffichage(_session, _session.secrets()));
    disposition->addWidget(separateur());
    _reglages = _construireReglages();
    disposition->addWidget(_reglages);

    disposition->addWidget(titreSection(QStringLiteral("titreReferentiels"),
                                        traduction::tr(QStringLiteral("Référentiels"))));
    SessionController &session = _session;
    disposition->addWidget(ligneVersPage(QStringLiteral("lienTva"), icones::Forme::pourcentage,
                                         traduction::tr(QStringLiteral("Taux de TVA")), {},
                                         [&session] { return pageOuverte(PageOuverte::tva, session); }));
    disposition->addWidget(ligneVersPage(QStringLiteral("lienMoyensPaiement"), icones::Forme::paiements,
                                         traduction::tr(QStringLiteral("Moyens de paiement")), {},
                                         [&session] { return pageOuverte(PageOuverte::moyensPaiement, session); }));
    disposition->addWidget(ligneVersPage(QStringLiteral("lienDevises"), icones::Forme::echangeDevise,
                                         traduction::tr(QStringLiteral("Devises")), {},
                                         [&session] { return pageOuverte(PageOuverte::devises, session); }));
    QLabel *note = texteSimple(
        QStringLiteral("noteStock"), Role::secondaire,
        traduction::tr(QStringLiteral("La gestion de stock se règle par magasin : Gestion > Magasins.")));
    note->setContentsMargins(0, 16, 0, 16);
    disposition->addWidget(note);
    return corps;
}

QWidget *ParametresPage::_construireReglages()
{
    auto *reglages = new QWidget;
    reglages->setObjectName(QStringLiteral("reglages"));
    auto *disposition = new QVBoxLayout(reglages);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    if (!_modifiable) {
        QLabel *lecture = texteSimple(
            QStringLiteral("lectureSeule"), Role::texte,
            traduction::tr(QStringLiteral("Lecture seule : le droit « Paramètres société » est nécessaire pour modifier.")));
        lecture->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 12px;").arg(QColor(couleurs::fondAvertissement).name()));
        disposition->addSpacing(8);
        disposition->addWidget(lecture);
    }
    disposition->addWidget(new AvecAttente(_session, [this](const QSet<QString> &enAttente) {
        return _groupes(enAttente);
    }));
    return reglages;
}

QWidget *ParametresPage::_groupes(const QSet<QString> &enAttente)
{
    // Groups in the order their first setting comes, each setting in its place.
    std::vector<std::pair<QString, std::vector<const ParametreDef *>>> groupes;
    for (const ParametreDef &definition : _catalogue) {
        // A linear search keeps the groups in order of first appearance: settings in groups A, B,
        // A give A with the first and third, then B with the second.
        auto groupe = std::find_if(groupes.begin(), groupes.end(),
                                   [&](const auto &candidat) { return candidat.first == definition.groupe; });
        if (groupe == groupes.end())
            groupe = groupes.insert(groupes.end(), {definition.groupe, {}});
        // These pointers lead into _catalogue, which _lire replaces, so they must not be kept
        // beyond this call.
        groupe->second.push_back(&definition);
    }

    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("groupes"));
    auto *disposition = new QVBoxLayout(liste);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    for (const auto &[nom, definitions] : groupes) {
        disposition->addWidget(titreSection(QStringLiteral("titreGroupe"), nom));
        for (const ParametreDef *definition : definitions)
            disposition->addWidget(_controle(*definition, enAttente.contains(definition->cle)));
        disposition->addWidget(separateur());
    }
    return liste;
}

ParametresPage::Json ParametresPage::_valeur(const ParametreDef &definition) const
{
    const auto valeur = _valeurs.find(definition.cle.toStdString());
    // A setting with no stored value gives a null Json, which each control below has to accept.
    return valeur == _valeurs.end() ? Json() : *valeur;
}

QWidget *ParametresPage::_controle(const ParametreDef &definition, bool enAttente)
{
    const Json valeur = _valeur(definition);
    QLabel *aide = definition.aide ? texteSimple(QStringLiteral("aide"), Role::secondaire, *definition.aide) : nullptr;

    if (definition.type == QLatin1String("bool")) {
        auto *interrupteur = new Interrupteur;
        interrupteur->setObjectName(QStringLiteral("interrupteur"));
        // The type is checked before get, so a missing or non-boolean value shows as off instead
        // of throwing.
        interrupteur->setChecked(valeur.is_boolean() && valeur.get<bool>());
        interrupteur->setEnabled(_modifiable);
        // The definition is captured by copy: _definir reloads _catalogue while it runs, and a
        // reference into it would dangle.
        connect(interrupteur, &Interrupteur::clicked, this, [this, definition, interrupteur] {
            _definir(definition, !interrupteur->isChecked());
        });
        return ligneParametre(definition, aide, enAttente, interrupteur);
    }

    if (definition.type == QLatin1String("int")) {
        const auto stocke = ParametreDef::partieEntiere(valeur);
        // The stored number wins, then the definition's default, then 0: with nothing stored and a
        // default of 5, the row shows 5.
        const qint64 nombre = stocke ? *stocke : ParametreDef::partieEntiere(definition.defaut).value_or(0);
        auto *pas = new QWidget;
        auto *rangee = new QHBoxLayout(pas);
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setSpacing(8);
        // Each button needs the right to edit, a bound on its side and room before it. With bounds
        // 0 and 10 and a value of 10, minus is enabled and plus is not; a missing bound disables
        // its button.
        QToolButton *moins = boutonPas(QStringLiteral("moins"), QStringLiteral("-"),
                                       _modifiable && definition.minimum && *definition.minimum < nombre);
        QToolButton *plus = boutonPas(QStringLiteral("plus"), QStringLiteral("+"),
                                      _modifiable && definition.maximum && nombre < *definition.maximum);
        QLabel *affiche = texteSimple(QStringLiteral("nombre"), Role::texte, QString::number(nombre));
        affiche->setWordWrap(false);
        affiche->setAlignment(Qt::AlignCenter);
        affiche->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
        // The handlers hold the number shown when the row was built: from 4 they store 3 or 5. The
        // rebuild after each change gives the new buttons the new number.
        connect(moins, &QToolButton::clicked, this, [this, definition, nombre] { _definir(definition, nombre - 1); });
        connect(plus, &QToolButton::clicked, this, [this, definition, nombre] { _definir(definition, nombre + 1); });
        rangee->addWidget(moins);
        rangee->addWidget(affiche);
        rangee->addWidget(plus);
        return ligneParametre(definition, aide, enAttente, pas);
    }

    if (definition.type == QLatin1String("choix")) {
        auto *liste = new QComboBox;
        liste->setObjectName(QStringLiteral("choix"));
        const QString courant = ParametreDef::enTexte(valeur);
        for (const auto &[nom, libelle] : definition.options.value_or(ParametreDef::Options()))
            liste->addItem(libelle, nom);
        // findData gives -1 for a stored value that is not among the options, and the box then
        // shows no choice rather than the first one.
        liste->setCurrentIndex(liste->findData(courant));
        liste->setEnabled(_modifiable);
        // activated comes only from the user's choice, so setting the index above stores nothing.
        connect(liste, &QComboBox::activated, this, [this, definition, liste](int index) {
            _definir(definition, liste->itemData(index).toString().toStdString());
        });
        return ligneParametre(definition, aide, enAttente, liste);
    }

    // Shown, not changed here.
    return ligneParametre(definition,
                          texteSimple(QStringLiteral("valeur"), Role::secondaire, ParametreDef::enTexte(valeur)),
                          enAttente);
}

void ParametresPage::_definir(const ParametreDef &definition, const Json &valeur)
{
    // Without services nothing is stored, but the controls are still rebuilt, which undoes
    // whatever the click changed on screen.
    if (ServicesSociete *services = _session.services()) {
        const QString cle = definition.cle;
        executer(this, _session, [&] { services->parametres.definir(cle, valeur); });
    }
    // Refused or not, the controls show what is stored.
    if (reussir(this, [this] { _lire(); }))
        _reconstruire();
}
