/*
 * Edits the settings of the e-invoice certification. charger copies the stored environment and
 * addresses into members, construireCorps builds a form tied to those members, and _enregistrer
 * hands them all to the service. The keys take another path: only whether one is stored is read,
 * and their fields start empty.
 */
#include "ui/fne/fne_parametres_page.h"

#include "fne/fne_service.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/fermer_page.h"
#include "ui/fne/fne_de.h"
#include "ui/commun/executer.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Typed once and never shown again: hidden, and kept from the input
// method's memory.
ChampTexte *champCle(const QString &nom, const QString &libelle, QString &valeur, bool definie)
{
    // The field is tied to valeur, so the caller passes a variable that outlives it, here a member
    // of the page. _enregistrer later reads the typed text from there.
    ChampTexte *champ = ChampTexte::lie(nom, libelle, valeur);
    champ->champ()->setEchoMode(QLineEdit::Password);
    champ->champ()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase
                                        | Qt::ImhHiddenText);
    // definie only chooses the hint, which tells the user whether leaving the field blank keeps a
    // key or leaves none.
    QLabel *aide = texteSimple(QStringLiteral("aide"), Role::secondaire,
                               definie ? QStringLiteral("Une clé est enregistrée : laissez vide pour la conserver.")
                                       : QStringLiteral("Aucune clé enregistrée."));
    champ->layout()->addWidget(aide);
    return champ;
}

ChampTexte *champAdresse(const QString &nom, const QString &libelle, QString &valeur)
{
    ChampTexte *champ = ChampTexte::lie(nom, libelle, valeur);
    // These hints guide on-screen keyboards and input methods; they do not check that the text is
    // an address.
    champ->champ()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    return champ;
}

} // namespace

// The title is left empty here and set by construireCorps, while the sync banner is in place from
// the start.
FneParametresPage::FneParametresPage(SessionController &session, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("fneParametres"));
    page()->placerSousTitre(new BandeauSynchro(session));
}

// Fills what construireCorps then reads. When nothing is stored, _lus stays empty, the environment
// remains test and both addresses are blank.
QCoro::Task<> FneParametresPage::charger()
{
    _lus = fneDe(_session).parametres();
    if (_lus) {
        _environnement = _lus->environnement();
        // An address that was never set becomes an empty string, which the field can be tied to.
        _urlTest = _lus->urlTest().value_or(QString());
        _urlProduction = _lus->urlProduction().value_or(QString());
    }
    // Nothing is awaited here: this statement is what makes the method a coroutine, as its return
    // type requires.
    co_return;
}

// Both environments' fields are shown together, whichever is chosen, so one can be prepared while
// the other is in use.
QWidget *FneParametresPage::construireCorps()
{
    definirTitre(QStringLiteral("Facture normalisée (FNE)"));
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    QLabel *aide = texteSimple(QStringLiteral("presentation"), Role::secondaire,
                               QStringLiteral("Certification des ventes auprès de la DGI (Côte d'Ivoire). Les clés "
                                              "restent sur le serveur : elles ne sont jamais renvoyées à l'application."));
    aide->setWordWrap(true);
    disposition->addWidget(aide);

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    // A button group is exclusive by default: checking one segment unchecks the other, and a click
    // on the checked one leaves it checked. The form owns the group.
    auto *groupe = new QButtonGroup(formulaire);
    for (const auto &[valeur, libelle] : {std::pair{QStringLiteral("test"), QStringLiteral("Test")},
                                          std::pair{QStringLiteral("production"), QStringLiteral("Production")}}) {
        auto *segment = new QPushButton(libelle);
        segment->setObjectName(QStringLiteral("environnement-") + valeur);
        segment->setCheckable(true);
        // The starting choice comes from _environnement, which charger has set when settings
        // exist.
        segment->setChecked(valeur == _environnement);
        segment->setAutoDefault(false);
        donnerRole(segment, Role::chip);
        groupe->addButton(segment);
        // Changes the member only; the service learns of the choice when the form is saved.
        connect(segment, &QPushButton::clicked, this, [this, valeur] { _environnement = valeur; });
        segments->addWidget(segment, 1);
    }
    disposition->addLayout(segments);

    disposition->addWidget(champAdresse(QStringLiteral("urlTest"), QStringLiteral("Adresse de l'API (test)"), _urlTest));
    // _lus is tested first because it is empty when no settings are stored; the hint then says
    // that no key is recorded.
    disposition->addWidget(champCle(QStringLiteral("cleTest"), QStringLiteral("Clé API (test)"), _cleTest,
                                    _lus && _lus->cleTestDefinie()));
    disposition->addWidget(champAdresse(QStringLiteral("urlProduction"), QStringLiteral("Adresse de l'API (production)"),
                                        _urlProduction));
    disposition->addWidget(champCle(QStringLiteral("cleProduction"), QStringLiteral("Clé API (production)"),
                                    _cleProduction, _lus && _lus->cleProductionDefinie()));

    auto *enregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    enregistrer->setCursor(Qt::PointingHandCursor);
    enregistrer->setAutoDefault(false);
    donnerRole(enregistrer, Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &FneParametresPage::_enregistrer);
    disposition->addWidget(enregistrer);
    return formulaire;
}

// Sends the members as the fields left them. A key field not typed in gives an empty string, which
// the hint presents as keeping the stored key.
void FneParametresPage::_enregistrer()
{
    const bool fait = executer(
        this, _session,
        [this] {
            fneDe(_session).configurer(_environnement, _urlTest, _urlProduction, _cleTest, _cleProduction);
        },
        QStringLiteral("Paramètres FNE enregistrés."));
    // The page closes only after a success. On a refusal, executer has shown the reason and the
    // form stays open with what was typed.
    if (fait)
        fermerPage(this);
}
