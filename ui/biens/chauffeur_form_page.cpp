/*
 * Creates a driver or edits an existing one, the presence of _chauffeur deciding which: it governs
 * the title, the delete button, the activity row and the service call made on saving. Typed texts
 * stay in their fields until _enregistrer reads them, whereas the expiry and the activity live in
 * _expire and _actif, which the constructor fills from the record before the body shows them.
 * Saving and deleting both go through BiensService and close the page only when they report
 * success.
 */
#include "ui/biens/chauffeur_form_page.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/elements_fiche.h"
#include "ui/biens/formats_pages.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The title tests the parameter because the base is initialised before the move into _chauffeur.
// The body must test the member: a moved-from optional still counts as holding a value, though its
// content may have been emptied.
ChauffeurFormPage::ChauffeurFormPage(SessionController &session, std::optional<ChauffeurLocal> chauffeur, QWidget *parent)
    : PageChargee(chauffeur ? QStringLiteral("Chauffeur") : QStringLiteral("Nouveau chauffeur"), parent)
    , _session(session)
    , _chauffeur(std::move(chauffeur))
{
    setObjectName(QStringLiteral("chauffeurForm"));
    if (_chauffeur) {
        _actif = _chauffeur->actif();
        if (_chauffeur->permisExpireLe()) {
            // Only the date part is parsed, so "2027-03-15T00:00:00" is read as "2027-03-15". A
            // text that is no date leaves _expire empty, and the page then shows the expiry as not
            // given.
            const QDate lue = QDate::fromString(_chauffeur->permisExpireLe()->left(10), Qt::ISODate);
            if (lue.isValid())
                _expire = lue;
        }
        // Deletion is offered for an existing driver only, and only to users who hold the right to
        // it. _supprimer relies on the first condition when it reads the uuid.
        if (biensDe(session).aUnDroit({droits::immobilier_chauffeurs_supprimer})) {
            QToolButton *supprimer = boutonTitre(QStringLiteral("supprimer"), icones::Forme::supprimer,
                                                 QColor(couleurs::rouge), QStringLiteral("Supprimer"));
            connect(supprimer, &QToolButton::clicked, this,
                    [this] { lancerAction(this, [this] { return _supprimer(); }); });
            page()->ajouterAction(supprimer);
            supprimer->show();
        }
    }
    // The record came with the constructor, which is why charger() does nothing. _expire and
    // _actif have to be set by now, since construireCorps displays both.
    montrerSansCharger();
}

QWidget *ChauffeurFormPage::construireCorps()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    // Each call appends its field to the layout, so the order of the calls is the order on screen.
    // An absent value gives an empty field. The lambda holds references to locals and must not
    // outlive this method.
    const auto champ = [&](const char *nom, const QString &libelle, const std::optional<QString> &valeur,
                           Qt::InputMethodHints clavier) {
        auto *resultat = new ChampTexte(libelle);
        resultat->setObjectName(QString::fromUtf8(nom));
        resultat->champ()->setText(valeur.value_or(QString()));
        resultat->champ()->setInputMethodHints(clavier);
        disposition->addWidget(resultat);
        return resultat;
    };
    const std::optional<ChauffeurLocal> &c = _chauffeur;
    // The name is mandatory in the record and is wrapped to fit the optional parameter; the phone
    // and the licence number are optional already and pass as they are.
    _nom = champ("nom", QStringLiteral("Nom"), c ? std::optional(c->nom()) : std::nullopt, Qt::ImhNone);
    _tel = champ("telephone", QStringLiteral("Téléphone"), c ? c->telephone() : std::nullopt,
                 Qt::ImhDialableCharactersOnly);
    _permis = champ("permis", QStringLiteral("Numéro de permis"), c ? c->numeroPermis() : std::nullopt, Qt::ImhNone);

    auto *rangee = new QHBoxLayout;
    _texteExpire = new QLabel;
    _texteExpire->setObjectName(QStringLiteral("expiration"));
    rangee->addWidget(_texteExpire, 1);
    auto *choisir = new QPushButton(QStringLiteral("Choisir"));
    choisir->setObjectName(QStringLiteral("choisirExpiration"));
    choisir->setFlat(true);
    choisir->setAutoDefault(false);
    choisir->setCursor(Qt::PointingHandCursor);
    connect(choisir, &QPushButton::clicked, this, &ChauffeurFormPage::_choisirExpiration);
    rangee->addWidget(choisir);
    disposition->addLayout(rangee);
    // The label was created blank; the same method fills it here and after a date is picked.
    _montrerExpiration();

    // A new driver has no activity row: _interrupteur stays null and _actif keeps its default of
    // true.
    if (_chauffeur) {
        auto *ligne = new LigneCompte(QPixmap(), QStringLiteral("Actif"));
        ligne->setObjectName(QStringLiteral("ligneActif"));
        ligne->icone()->hide();
        _interrupteur = new Interrupteur;
        _interrupteur->setObjectName(QStringLiteral("actif"));
        _interrupteur->setChecked(_actif);
        // _actif is the reference. A click on the switch or on its row flips it, then writes it to
        // the switch, so the two agree even if the click had already changed the switch's own
        // state.
        const auto basculer = [this] {
            _actif = !_actif;
            _interrupteur->setChecked(_actif);
        };
        connect(_interrupteur, &Interrupteur::clicked, this, basculer);
        connect(ligne, &LigneCompte::clicked, this, basculer);
        ligne->ajouterFin(_interrupteur);
        disposition->addWidget(ligne);
    }

    QPushButton *enregistrer = boutonFiche(QStringLiteral("enregistrer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                           QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &ChauffeurFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    disposition->addStretch(1);
    return formulaire;
}

// Needs _texteExpire to exist, so it can run only once construireCorps has created the label.
void ChauffeurFormPage::_montrerExpiration()
{
    _texteExpire->setText(_expire ? QStringLiteral("Permis valable jusqu'au ") + dateFrOuTexte(BiensService::dateIso(*_expire))
                                  : QStringLiteral("Expiration du permis : non renseignée"));
}

void ChauffeurFormPage::_choisirExpiration()
{
    // Without a known expiry the calendar starts on the service's current day.
    const DialogueCalendrier choix =
        dialogueCalendrier(this, QStringLiteral("choixExpiration"), _expire.value_or(biensDe(_session).aujourdhui()),
                           QDate(2000, 1, 1), QDate(2100, 1, 1));
    // open() returns at once, so the dialog frees itself on closing and the choice comes back
    // through accepted. The deletion is deferred, which keeps the calendar readable while that
    // signal is delivered.
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> moi(this);
    // Only acceptance is connected: cancelling leaves _expire as it was. The page may also have
    // left the screen while the dialog was open, and then the date is dropped.
    connect(choix.dialogue, &QDialog::accepted, this, [this, moi, calendrier = choix.calendrier] {
        if (!estAffichee(moi))
            return;
        _expire = calendrier->selectedDate();
        _montrerExpiration();
    });
    choix.dialogue->open();
}

void ChauffeurFormPage::_enregistrer()
{
    const QString nom = _nom->champ()->text();
    const QString tel = _tel->champ()->text();
    const QString permis = _permis->champ()->text();
    BiensService &biens = biensDe(_session);
    // The result is known as soon as executer returns, so the lambda can refer to the local texts.
    // Without success the page stays open with what was typed.
    const bool fait = executer(
        this, _session,
        [&] {
            // Only a change sends the activity; a creation passes the contact, the licence and its
            // expiry.
            if (_chauffeur)
                biens.modifierChauffeur(_chauffeur->uuid(), nom, tel, permis, _expire, _actif);
            else
                biens.creerChauffeur(nom, tel, permis, _expire);
        },
        QStringLiteral("Chauffeur enregistré."));
    if (fait)
        fermerPage(this);
}

QCoro::Task<> ChauffeurFormPage::_supprimer()
{
    // The restriction announced in the question is not tested by the page itself, which relies on
    // the result: it closes on true and otherwise stays as it is.
    const bool fait = co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Supprimer ce chauffeur ?"),
        QStringLiteral("Impossible s'il est affecté à des locations."),
        [this] { biensDe(_session).supprimerChauffeur(_chauffeur->uuid()); },
        QStringLiteral("Chauffeur supprimé."));
    if (fait)
        fermerPage(this);
}
