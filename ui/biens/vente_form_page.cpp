/*
 * Records the sale of one property from a form holding a customer, a price, an optional advance
 * and notes. charger reads the property and the base currency first, since construireCorps needs
 * both for the title, the field labels and the suggested price. On saving, the texts are parsed
 * into minor units and checked before anything reaches the property service, and the page closes
 * once the sale is accepted.
 */
#include "ui/biens/vente_form_page.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/snack.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/choix_client.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

VenteFormPage::VenteFormPage(SessionController &session, QString bienUuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _bienUuid(std::move(bienUuid))
{
    setObjectName(QStringLiteral("venteForm"));
}

// Reads the currency before the body exists, so that the amounts shown and those parsed on saving
// use the same one.
QCoro::Task<> VenteFormPage::charger()
{
    AppDatabase &db = *_session.db();
    _bien = biensDe(_session).bien(_bienUuid);
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    co_return;
}

QWidget *VenteFormPage::construireCorps()
{
    // The property may not be found; the form is then built with an empty title and no suggested
    // price.
    definirTitre(_bien ? QStringLiteral("Vendre ") + _bien->nom() : QString());
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    // The choice line is given _client, whose uuid _enregistrer tests and reads on saving.
    disposition->addWidget(
        ligneChoixClient(this, _session, _client, QStringLiteral("client"), QStringLiteral("Choisir le client")));

    _prix = new ChampTexte(QStringLiteral("Prix de vente (%1)").arg(_monnaie.symbole()));
    _prix->setObjectName(QStringLiteral("prix"));
    _prix->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A listed price is only a starting value: what is saved is the text present in the field when
    // the button is pressed.
    if (_bien && _bien->prixVenteMineur())
        _prix->champ()->setText(decimalCourt(*_bien->prixVenteMineur(), _monnaie.decimales()));
    disposition->addWidget(_prix);
    _avance = new ChampTexte(QStringLiteral("Avance versée (%1)").arg(_monnaie.symbole()));
    _avance->setObjectName(QStringLiteral("avance"));
    _avance->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_avance);
    _notes = champNotes(2);
    disposition->addWidget(_notes);

    QPushButton *enregistrer = boutonFiche(QStringLiteral("enregistrer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                           QStringLiteral("Enregistrer la vente"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &VenteFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    disposition->addStretch(1);
    return formulaire;
}

// Checks run in order, amounts first and customer next, and each failure returns with the form
// still open and filled.
void VenteFormPage::_enregistrer()
{
    const std::optional<qint64> prix = _monnaie.analyser(_prix->champ()->text());
    const QString texteAvance = _avance->champ()->text().trimmed();
    // A blank advance means zero, while text the currency cannot parse gives no value and is
    // reported as an error.
    const std::optional<qint64> avance = texteAvance.isEmpty() ? std::optional<qint64>(0) : _monnaie.analyser(texteAvance);
    // Both optionals are tested here, which is what allows them to be dereferenced in the sale
    // call below.
    if (!controlerChamps(this, {{_prix, !prix, QStringLiteral("Prix de vente invalide.")},
                                {_avance, !avance, QStringLiteral("Avance invalide.")}}))
        return;
    if (!_client.uuid) {
        afficherSnack(this, QStringLiteral("Choisissez un client."), Role::erreur);
        return;
    }
    const QString client = *_client.uuid;
    const QString notes = _notes->toPlainText();
    // The page closes only when executer reports success, so after a refusal the user can correct
    // the entries and try again.
    if (executer(this, _session, [&] { biensDe(_session).vendre(_bienUuid, client, *prix, *avance, notes); },
                 QStringLiteral("Vente enregistrée.")))
        fermerPage(this);
}
