#include "ui/biens/vente_form_page.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/action_page.h"
#include "src/widgets/champ_texte.h"
#include "src/widgets/navigateur.h"
#include "src/widgets/snack.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/contexte_bien.h"
#include "ui/biens/feuille_clients.h"
#include "ui/biens/formats_biens.h"
#include "ui/compte/fermer_page.h"
#include "ui/compte/ligne_compte.h"
#include "ui/gestion/executer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

VenteFormPage::VenteFormPage(SessionController &session, QString bienUuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _bienUuid(std::move(bienUuid))
{
    setObjectName(QStringLiteral("venteForm"));
}

QCoro::Task<> VenteFormPage::charger()
{
    AppDatabase &db = *_session.db();
    _bien = biensDe(_session).bien(_bienUuid);
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    co_return;
}

QWidget *VenteFormPage::construireCorps()
{
    definirTitre(_bien ? QStringLiteral("Vendre ") + _bien->nom() : QString());
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    _client = new LigneCompte(icones::dessin(icones::Forme::personne, 24, QColor(couleurs::gris)),
                              _clientUuid ? _clientNom : QStringLiteral("Choisir le client"));
    _client->setObjectName(QStringLiteral("client"));
    _client->ajouterFin(new QLabel(QStringLiteral("›")));
    connect(_client, &LigneCompte::clicked, this, [this] { lancerAction(this, [this] { return _choisirClient(); }); });
    disposition->addWidget(_client);

    _prix = new ChampTexte(QStringLiteral("Prix de vente (%1)").arg(_monnaie.symbole()));
    _prix->setObjectName(QStringLiteral("prix"));
    _prix->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (_bien && _bien->prixVenteMineur())
        _prix->champ()->setText(decimalCourt(*_bien->prixVenteMineur(), _monnaie.decimales()));
    disposition->addWidget(_prix);
    _avance = new ChampTexte(QStringLiteral("Avance versée (%1)").arg(_monnaie.symbole()));
    _avance->setObjectName(QStringLiteral("avance"));
    _avance->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_avance);
    _notes = new QPlainTextEdit;
    _notes->setObjectName(QStringLiteral("notes"));
    _notes->setPlaceholderText(QStringLiteral("Notes"));
    _notes->setAccessibleName(QStringLiteral("Notes"));
    _notes->setFixedHeight(_notes->fontMetrics().lineSpacing() * 2 + 16);
    disposition->addWidget(_notes);

    auto *enregistrer =
        new QPushButton(icones::icone(icones::Forme::valider, Qt::white), QStringLiteral("Enregistrer la vente"));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    enregistrer->setCursor(Qt::PointingHandCursor);
    enregistrer->setAutoDefault(false);
    donnerRole(enregistrer, Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &VenteFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    disposition->addStretch(1);
    return formulaire;
}

QCoro::Task<> VenteFormPage::_choisirClient()
{
    const QPointer<QWidget> moi(this);
    const std::optional<QString> choisi = co_await FeuilleClients::choisir(this, _session, _clientUuid);
    if (!choisi || !estAffichee(moi))
        co_return;
    _clientUuid = choisi;
    _clientNom = nomsClientsDe(*_session.db()).value(*choisi);
    _client->titre()->setText(_clientNom);
}

void VenteFormPage::_enregistrer()
{
    const std::optional<qint64> prix = _monnaie.analyser(_prix->champ()->text());
    const QString texteAvance = _avance->champ()->text().trimmed();
    const std::optional<qint64> avance = texteAvance.isEmpty() ? std::optional<qint64>(0) : _monnaie.analyser(texteAvance);
    if (!prix || !avance) {
        afficherSnack(this, QStringLiteral("Montants invalides."), Role::erreur);
        return;
    }
    if (!_clientUuid) {
        afficherSnack(this, QStringLiteral("Choisissez un client."), Role::erreur);
        return;
    }
    const QString client = *_clientUuid;
    const QString notes = _notes->toPlainText();
    if (executer(this, _session, [&] { biensDe(_session).vendre(_bienUuid, client, *prix, *avance, notes); },
                 QStringLiteral("Vente enregistrée.")))
        fermerPage(this);
}
