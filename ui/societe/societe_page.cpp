/*
 * Shows and edits the company's identity, with a preview of the document header that follows the
 * typing. Loading copies the local company row into members, the fields write each keystroke back
 * into those members, and the preview, the checks and the save read the members, not the widgets.
 * Without the edit right the same form is built with disabled fields, no logo buttons and no save
 * button. Nothing is stored before the save button is pressed, logo changes included.
 */
#include "ui/societe/societe_page.h"

#include "gestion/droits.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/action_page.h"
#include "ui/commun/erreur_email.h"
#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/gestion/gestion_de.h"
#include "ui/societe/choix_image_bureau.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/entete_identite.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/executer.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "socle/base/traduction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

using Json = nlohmann::ordered_json;

// Counted in bytes of the image file, before the base64 encoding, which adds a third: a file of
// 300,000 bytes becomes a text of 400,000 characters.
constexpr qsizetype logoMax = 300'000;
// Serves both as the field's length limit and as the second number of the counter, so the two
// cannot disagree.
constexpr int piedTicketMax = 255;

// Gives, for a text of 12 characters, "12/255".
QString compteur(const QString &texte)
{
    return QStringLiteral("%1/%2").arg(texte.size()).arg(piedTicketMax);
}

} // namespace

SocietePage::SocietePage(SessionController &session, QWidget *parent)
    : SocietePage(session, nullptr, parent)
{
}

// A null chooser is replaced by the desktop file dialog; passing another one lets the page work
// with a different image source. The page owns the chooser in both cases.
SocietePage::SocietePage(SessionController &session, std::unique_ptr<ChoixImage> choixImage, QWidget *parent)
    : PageChargee(traduction::tr(QStringLiteral("Identité de la société")), parent)
    , _session(session)
    , _choixImage(choixImage ? std::move(choixImage) : std::make_unique<ChoixImageBureau>(this))
{
    setObjectName(QStringLiteral("societe"));
}

SocietePage::~SocietePage() = default;

// The session's database must be open by now. With no company row the text members keep their
// values, empty on a first load, and the form still opens.
QCoro::Task<> SocietePage::charger()
{
    AppDatabase &db = *_session.db();
    if (const auto trouvee = db.premier(db.societesLocales())) {
        const SocieteLocale &societe = *trouvee;
        _code = societe.code();
        _nom = societe.nom();
        _adresse = societe.adresse().value_or(QString());
        _telephone = societe.telephone().value_or(QString());
        _email = societe.email().value_or(QString());
        _piedTicket = societe.piedTicket().value_or(QString());
        _logo = societe.logoBase64();
    }
    // Read here once per load; the body is built from this answer, so it must be known before
    // construireCorps runs.
    _peutModifier = gestionDe(_session).mesDroits().contains(droits::societe_edit);
    co_return;
}

QWidget *SocietePage::construireCorps()
{
    // These point into the former body when the page is built again. They are cleared first so
    // that nothing reaches a widget of that body, and _retirerLogo stays null when the user may
    // not edit.
    _apercu = nullptr;
    _retirerLogo = nullptr;
    _champNom = nullptr;
    _champEmail = nullptr;
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(16);
    // The preview is built before the form, so that _apercu exists once the fields can report a
    // change.
    disposition->addWidget(_construireApercu());
    if (_peutModifier)
        disposition->addWidget(_construireBoutonsLogo());
    disposition->addWidget(_construireFormulaire());
    if (_peutModifier) {
        auto *enregistrer =
            boutonRole(QStringLiteral("enregistrer"), traduction::tr(QStringLiteral("Enregistrer")), Role::primaire);
        connect(enregistrer, &QPushButton::clicked, this, &SocietePage::_enregistrer);
        disposition->addWidget(enregistrer);
    } else {
        const QString note = QStringLiteral(
            "Seul un responsable avec le droit « Paramètres société » peut modifier ces informations.");
        disposition->addWidget(texteSimple(QStringLiteral("lectureSeule"), Role::secondaire, traduction::tr(note)));
    }
    return corps;
}

QWidget *SocietePage::_construireApercu()
{
    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("apercu"));
    donnerRole(carte, Role::carte);
    auto *disposition = new QVBoxLayout(carte);
    disposition->setContentsMargins(16, 14, 16, 18);
    disposition->setSpacing(12);
    // The builder below takes a copy of the code and so does not depend on the page's member when
    // it is called.
    const QString code = _code;
    disposition->addWidget(new AvecAttente(_session, [code](const QSet<QString> &enAttente) -> QWidget * {
        auto *ligne = new QWidget;
        auto *rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setSpacing(6);
        QLabel *legende = texteSimple(QStringLiteral("legendeApercu"), Role::petit,
                                      traduction::tr(QStringLiteral("Aperçu en-tête des documents")));
        // Wrapped, a label beside a stretch shrinks to its narrowest.
        legende->setWordWrap(false);
        rangee->addWidget(legende);
        // The badge appears when the company's code is among the pending ones. The code is empty
        // when no company row was loaded, and then no badge is shown.
        if (!code.isEmpty() && enAttente.contains(code))
            rangee->addWidget(pastilleAttente());
        rangee->addStretch();
        return ligne;
    }));
    _apercu = new EnteteIdentite(_identiteApercu());
    disposition->addWidget(_apercu);
    return carte;
}

QWidget *SocietePage::_construireBoutonsLogo()
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("boutonsLogo"));
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(8);
    // Both buttons run the same coroutine and differ only by the source they pass to the chooser.
    auto *galerie =
        boutonRole(QStringLiteral("logoGalerie"), traduction::tr(QStringLiteral("Choisir un logo")), Role::contour);
    auto *photo = boutonRole(QStringLiteral("logoPhoto"), traduction::tr(QStringLiteral("Photo")), Role::contour);
    connect(galerie, &QPushButton::clicked, this,
            [this] { lancerAction(this, [this] { return _choisirLogo(ChoixImage::Source::galerie); }); });
    connect(photo, &QPushButton::clicked, this,
            [this] { lancerAction(this, [this] { return _choisirLogo(ChoixImage::Source::camera); }); });
    _retirerLogo = new QToolButton;
    _retirerLogo->setObjectName(QStringLiteral("retirerLogo"));
    _retirerLogo->setToolTip(traduction::tr(QStringLiteral("Retirer le logo")));
    _retirerLogo->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::rouge)));
    _retirerLogo->setIconSize(QSize(24, 24));
    _retirerLogo->setCursor(Qt::PointingHandCursor);
    _retirerLogo->setAutoRaise(true);
    _retirerLogo->setVisible(_logo.has_value());
    // Removes the logo from the page's state only; the save sends the removal.
    connect(_retirerLogo, &QToolButton::clicked, this, [this] {
        _logo.reset();
        _logoChange();
    });
    rangee->addWidget(galerie);
    rangee->addWidget(photo);
    rangee->addWidget(_retirerLogo);
    rangee->addStretch();
    return ligne;
}

QWidget *SocietePage::_construireFormulaire()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    _champNom = _champ(QStringLiteral("nom"), traduction::tr(QStringLiteral("Nom de la société *")), _nom, true);
    disposition->addWidget(_champNom);
    disposition->addWidget(
        _champ(QStringLiteral("adresse"), traduction::tr(QStringLiteral("Adresse")), _adresse, true));
    ChampTexte *telephone =
        _champ(QStringLiteral("telephone"), traduction::tr(QStringLiteral("Téléphone")), _telephone, true);
    telephone->champ()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    disposition->addWidget(telephone);
    _champEmail = _champ(QStringLiteral("email"), traduction::tr(QStringLiteral("E-mail")), _email, true);
    _champEmail->champ()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    disposition->addWidget(_champEmail);

    // The ticket footer is not part of the header shown in the preview, hence the false: typing
    // here does not refresh it.
    ChampTexte *pied =
        _champ(QStringLiteral("piedTicket"), traduction::tr(QStringLiteral("Pied de ticket")), _piedTicket, false);
    pied->champ()->setMaxLength(piedTicketMax);
    auto *sousPied = new QHBoxLayout;
    sousPied->setContentsMargins(0, 0, 0, 0);
    sousPied->addWidget(texteSimple(QStringLiteral("aidePiedTicket"), Role::petit,
                                    traduction::tr(QStringLiteral("Ex. : Merci et à bientôt !"))),
                        1);
    QLabel *compte = texteSimple(QStringLiteral("compteurPiedTicket"), Role::petit, compteur(_piedTicket));
    compte->setWordWrap(false);
    sousPied->addWidget(compte, 0, Qt::AlignRight | Qt::AlignTop);
    // The label is the context of the connection, so the link ends with the label and the captured
    // pointer is not used after it.
    connect(pied->champ(), &QLineEdit::textChanged, compte, [compte](const QString &texte) {
        compte->setText(compteur(texte));
    });
    auto *blocPied = new QWidget;
    auto *dispositionPied = new QVBoxLayout(blocPied);
    dispositionPied->setContentsMargins(0, 0, 0, 0);
    dispositionPied->setSpacing(4);
    dispositionPied->addWidget(pied);
    dispositionPied->addLayout(sousPied);
    disposition->addWidget(blocPied);
    return formulaire;
}

// Builds a field tied to one of the page's members. The lambda keeps a reference to valeur after
// this method returns, so valeur must be a member such as _nom, never a local variable. With
// apercu true, each change also refreshes the preview.
ChampTexte *SocietePage::_champ(const QString &nom, const QString &label, QString &valeur, bool apercu)
{
    auto *champ = new ChampTexte(label);
    champ->setObjectName(nom);
    // Filled before the signal is connected: the first text is not taken for a user's change.
    champ->champ()->setText(valeur);
    champ->champ()->setEnabled(_peutModifier);
    connect(champ->champ(), &QLineEdit::textChanged, this, [this, &valeur, apercu](const QString &texte) {
        valeur = texte;
        if (apercu && _apercu)
            _apercu->definir(_identiteApercu());
    });
    return champ;
}

// Builds the header from the values being typed, saved or not. Trimming affects the preview alone:
// "  Durand " is shown as "Durand" while _nom keeps its spaces. A blank name is replaced by a
// sample text, so the header is not left without a title. The logo is decoded from base64 at each
// call, which means at each keystroke in a previewed field.
IdentiteDoc SocietePage::_identiteApercu() const
{
    const QString nom = _nom.trimmed();
    return {.nom = nom.isEmpty() ? QStringLiteral("Nom de la société") : nom,
            .adresse = _adresse.trimmed(),
            .telephone = _telephone.trimmed(),
            .email = _email.trimmed(),
            .logo = _logo ? IdentiteDoc::logoDepuisBase64(*_logo) : std::nullopt,
            .afficherMagasin = true,
            .afficherVendeur = true};
}

// To be called after every change of _logo, whether set or cleared. It marks the logo for the next
// save, then brings the remove button and the preview in line.
void SocietePage::_logoChange()
{
    _logoModifie = true;
    if (_retirerLogo)
        _retirerLogo->setVisible(_logo.has_value());
    if (_apercu)
        _apercu->definir(_identiteApercu());
}

// A cancelled choice or a refused image leaves the present logo and its changed mark as they were.
// An accepted one is held as base64 text, the form in which it is loaded and saved.
QCoro::Task<> SocietePage::_choisirLogo(ChoixImage::Source source)
{
    const std::optional<QByteArray> image = _choixImage->choisir(source);
    if (!image)
        co_return;
    // The limit itself is accepted: 300,000 bytes pass, 300,001 are refused.
    if (image->size() > logoMax) {
        const QString refus = QStringLiteral("Image trop lourde (300 Ko maximum). Choisissez-en une plus petite.");
        afficherSnack(this, traduction::tr(refus), Role::erreur);
        co_return;
    }
    _logo = QString::fromLatin1(image->toBase64());
    _logoChange();
}

// Both fields are checked before the answer is given, so two errors show together. A valid value
// passes an empty optional, which takes back the error of an earlier attempt. It reads the fields
// themselves, so the body must have been built.
bool SocietePage::_valider()
{
    const QString nom = _nom.trimmed();
    // The trimmed length counts: "A " has one character and is refused.
    _champNom->definirErreur(nom.size() < 2 ? std::optional(QStringLiteral("2 caractères minimum")) : std::nullopt);
    _champEmail->definirErreur(erreurEmail(_email));
    return !_champNom->erreur() && !_champEmail->erreur();
}

void SocietePage::_enregistrer()
{
    if (!_valider())
        return;
    Json champs = {{"nom", _nom.toStdString()},
                   {"adresse", _adresse.toStdString()},
                   {"telephone", _telephone.toStdString()},
                   {"email", _email.toStdString()},
                   {"pied_ticket", _piedTicket.toStdString()}};
    // Three cases: an untouched logo is left out of the object, a new one is sent as base64 text,
    // and a removed one is sent as a JSON null. Sending null for an untouched logo would make it
    // look like a removal.
    if (_logoModifie)
        champs["logo_base64"] = _logo ? Json(_logo->toStdString()) : Json();
    GestionService &gestion = gestionDe(_session);
    const bool fait = executer(
        this, _session, [&] { gestion.modifierSociete(champs); },
        QStringLiteral("Identité enregistrée : elle apparaît sur tous vos documents."));
    // After a failure the page stays open with what the user typed.
    if (fait)
        fermerPage(this);
}
