/*
 * Collects the details of a new company, checks them on the device and asks the controller for a
 * verification code. The checks come in two stages: _valider() marks the fields one by one, then
 * _envoyer() tests the password and reports in the common error line. Only a form that passes both
 * reaches the controller, and success opens VerificationPage with the same e-mail. _reconstruire()
 * carries _erreur and _occupe to the widgets, so it must follow a change to either.
 */
#include "ui/session/inscription_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/deux_colonnes.h"
#include "ui/compte/serveur_indicateur.h"
#include "socle/base/message_utilisateur.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/orvantis_password_field.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "ui/session/verification_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

struct Devise
{
    const char *code;
    // Contains accents and the euro sign, so it is decoded as UTF-8; the code is plain ASCII and
    // is read as Latin-1.
    const char *texte;
};

// The order is that of the list on screen. A combo box selects the first item it receives, so XOF,
// which is also deviseParDefaut, is the initial choice.
const Devise devises[] = {
    {"XOF", "Franc CFA (BCEAO) - FCFA"}, {"XAF", "Franc CFA (BEAC) - FCFA"}, {"GNF", "Franc guinéen - GNF"},
    {"MAD", "Dirham marocain - MAD"},    {"EUR", "Euro - €"},               {"USD", "Dollar américain - $"},
};

const char *const deviseParDefaut = "XOF";

bool emailValide(const QString &email)
{
    static const QRegularExpression forme(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([^@\s]+@[^@\s]+\.[^@\s]+)")),
        QRegularExpression::UseUnicodePropertiesOption);
    return forme.match(email).hasMatch();
}

ChampTexte *champ(const QString &label, const QString &nom, Qt::InputMethodHints clavier = Qt::ImhNone)
{
    auto *resultat = new ChampTexte(label);
    resultat->setObjectName(nom);
    resultat->champ()->setInputMethodHints(clavier);
    return resultat;
}

} // namespace

InscriptionPage::InscriptionPage(SessionController &session, QWidget *parent)
    : PageTitree(QStringLiteral("Créer ma société"), parent)
    , _session(session)
    , _nomSociete(champ(QStringLiteral("Nom de la société"), QStringLiteral("nomSociete")))
    , _nomResponsable(champ(QStringLiteral("Nom du responsable"), QStringLiteral("nomResponsable")))
    , _email(champ(QStringLiteral("E-mail (le code de vérification y sera envoyé)"), QStringLiteral("email"),
                   Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase))
    , _telephone(champ(QStringLiteral("Téléphone"), QStringLiteral("telephone"), Qt::ImhDialableCharactersOnly))
    , _devises(new QComboBox)
    , _motDePasse(new OrvantisPasswordField(QStringLiteral("Mot de passe (8 caractères minimum)"),
                                            OrvantisPasswordField::ActionClavier::suivant))
    , _confirmation(new OrvantisPasswordField(QStringLiteral("Confirmer le mot de passe"),
                                              OrvantisPasswordField::ActionClavier::termine))
    , _texteErreur(texteSimple(QStringLiteral("erreur"), Role::erreur))
    , _recevoir(new BoutonOccupe(QStringLiteral("Recevoir le code")))
{
    setObjectName(QStringLiteral("inscription"));
    auto *formulaire = contenu();
    // Paired fields: in one column the code button fell below a window 720 high.
    formulaire->addWidget(deuxColonnes(_nomSociete, _nomResponsable));
    formulaire->addWidget(deuxColonnes(_email, _telephone));

    auto *etiquetteDevise = new QLabel(QStringLiteral("Devise principale"));
    etiquetteDevise->setObjectName(QStringLiteral("etiquetteChamp"));
    etiquetteDevise->setBuddy(_devises);
    _devises->setObjectName(QStringLiteral("devise"));
    // The code travels as the item's data, which _devise() reads back, so the visible text can
    // change without affecting what is sent.
    for (const auto &devise : devises)
        _devises->addItem(QString::fromUtf8(devise.texte), QString::fromLatin1(devise.code));
    auto *blocDevise = new QVBoxLayout;
    blocDevise->setSpacing(6);
    blocDevise->addWidget(etiquetteDevise);
    blocDevise->addWidget(_devises);
    formulaire->addLayout(blocDevise);

    _motDePasse->setObjectName(QStringLiteral("motDePasse"));
    _confirmation->setObjectName(QStringLiteral("confirmation"));
    formulaire->addWidget(deuxColonnes(_motDePasse, _confirmation));

    formulaire->addWidget(_texteErreur);

    _recevoir->setObjectName(QStringLiteral("recevoirCode"));
    connect(_recevoir, &QPushButton::clicked, this, [this] { _lancerEnvoi(); });
    formulaire->addWidget(_recevoir);

    auto *horsLigne = new QLabel(QStringLiteral(
        "Connexion Internet requise pour cette étape uniquement. Ensuite, l'application fonctionne hors ligne."));
    horsLigne->setTextFormat(Qt::PlainText);
    horsLigne->setWordWrap(true);
    donnerRole(horsLigne, Role::petit);
    formulaire->addWidget(horsLigne);
    formulaire->addWidget(new ServeurIndicateur(_session));

    _reconstruire();
}

// Only the outer spaces are dropped before counting. With the default minimum of 2, " A " counts
// as 1 and is refused, while "A B" counts as 3 and passes.
std::optional<QString> InscriptionPage::_requis(const QString &valeur, int minimum)
{
    if (valeur.trimmed().size() < minimum)
        return QStringLiteral("Champ obligatoire");
    return std::nullopt;
}

// The four checks run before the result is worked out, so the user sees every faulty field at
// once. A field that now passes receives an empty optional, which replaces its earlier error.
bool InscriptionPage::_valider()
{
    _nomSociete->definirErreur(_requis(_nomSociete->texte()));
    _nomResponsable->definirErreur(_requis(_nomResponsable->texte()));
    _email->definirErreur(emailValide(_email->texte().trimmed()) ? std::nullopt
                                                                  : std::optional(QStringLiteral("E-mail invalide")));
    _telephone->definirErreur(_requis(_telephone->texte(), 8));
    return !_nomSociete->erreur() && !_nomResponsable->erreur() && !_email->erreur() && !_telephone->erreur();
}

// With no item selected the data is invalid and converts to an empty string; the default currency
// is then used.
QString InscriptionPage::_devise() const
{
    const QString code = _devises->currentData().toString();
    return code.isEmpty() ? QString::fromLatin1(deviseParDefaut) : code;
}

void InscriptionPage::_reconstruire()
{
    _texteErreur->setText(_erreur.value_or(QString()));
    _texteErreur->setVisible(_erreur.has_value());
    _recevoir->definirOccupe(_occupe);
}

// A second click while a request runs is ignored, so two code requests from this page do not
// overlap.
void InscriptionPage::_lancerEnvoi()
{
    if (!_occupe)
        lancerAction(this, [this] { return _envoyer(); });
}

QCoro::Task<> InscriptionPage::_envoyer()
{
    // The early returns here and below come before _occupe is set, so they have no busy state to
    // undo.
    if (!_valider())
        co_return;
    // The password is taken as typed: spaces count.
    const QString motDePasse = _motDePasse->texte();
    if (motDePasse.size() < 8) {
        _erreur = QStringLiteral("Le mot de passe doit contenir au moins 8 caractères.");
        _reconstruire();
        co_return;
    }
    // Both sides are compared untrimmed: a trailing space in just one of them is a mismatch.
    if (motDePasse != _confirmation->texte()) {
        _erreur = QStringLiteral("Les mots de passe ne correspondent pas.");
        _reconstruire();
        co_return;
    }
    const QPointer<QWidget> moi(this);
    _occupe = true;
    _erreur.reset();
    _reconstruire();

    // The values are copied before the await. The next page thus gets the e-mail the code was
    // requested for, even if the field is edited while the request runs.
    const QString nomSociete = _nomSociete->texte().trimmed();
    const QString nomResponsable = _nomResponsable->texte().trimmed();
    const QString email = _email->texte().trimmed();
    const QString telephone = _telephone->texte().trimmed();
    const QString devise = _devise();
    try {
        co_await _session.demanderInscription(nomSociete, nomResponsable, email, telephone, motDePasse, devise);
        // If the page is no longer displayed when the answer arrives, the code check is not opened
        // over whatever replaced it.
        if (estAffichee(moi))
            NavigationGlobale::empiler(new VerificationPage(_session, email));
    } catch (const std::exception &erreur) {
        if (estAffichee(moi))
            _erreur = messageUtilisateur(erreur);
    }
    // Common end of both outcomes: it releases the button and shows the error caught above, if
    // there is one.
    if (estAffichee(moi)) {
        _occupe = false;
        _reconstruire();
    }
}
