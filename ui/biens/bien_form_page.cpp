/*
 * Edits a property's details, for a new one or an existing one. charger reads the currency, the
 * row, the owners and the status; construireCorps then fills the fields from them, and
 * _enregistrer parses the fields back, checks them and hands a BienSaisie to the property service.
 * Whether _bien holds a row decides between creating and changing. The status is kept in _statut,
 * not in a field, and only the availability switch moves it.
 */
#include "ui/biens/bien_form_page.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The two statuses the switch goes between; any other is kept as read and handed back unchanged.
const QString disponible = QStringLiteral("disponible");
const QString indisponible = QStringLiteral("indisponible");

QWidget *cote(QWidget *gauche, QWidget *droite)
{
    // Equal stretches give each field half of the row.
    auto *rangee = new QWidget;
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(gauche, 1);
    disposition->addWidget(droite, 1);
    return rangee;
}

// The form is an entry, not a verdict: a blank field gives no amount.
struct Lecture
{
    // Both members are needed to tell three cases apart: a blank field has no value but is valid,
    // "abc" has no value and is not valid, and a readable entry has a value and is valid.
    std::optional<qint64> valeur;
    bool valide = true;
};

Lecture montant(const Monnaie &monnaie, const QString &texte)
{
    // The default Lecture is valid, so a price or rent left blank does not block saving.
    if (texte.trimmed().isEmpty())
        return {};
    const auto lu = monnaie.analyser(texte);
    return {lu, lu.has_value()};
}

// In hundredths of a square metre; a surface that is negative or no number
// at all is not one.
Lecture surface(const QString &texte)
{
    QString net = texte.trimmed();
    if (net.isEmpty())
        return {};
    net.replace(QLatin1Char(','), QLatin1Char('.'));
    bool lu = false;
    const double metres = net.toDouble(&lu);
    if (!lu || !std::isfinite(metres) || metres < 0)
        return {std::nullopt, false};
    // Rounded and not truncated, because the product may fall just short: 1.15 * 100 gives
    // 114.99999999999999 and must become 115. When the rounding yields no value, the surface is
    // invalid.
    const auto centiemes = CalculMonnaie::essayerArrondi(metres * 100);
    return {centiemes, centiemes.has_value()};
}

std::optional<qint64> pieces(const QString &texte)
{
    // Blank text makes toLongLong fail, which gives no count; " 4 " gives 4.
    bool lu = false;
    const qint64 nombre = texte.trimmed().toLongLong(&lu);
    return lu ? std::optional(nombre) : std::nullopt;
}

} // namespace

BienFormPage::BienFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("bienForm"));
}

BienFormPage::~BienFormPage() = default;

QCoro::Task<> BienFormPage::charger()
{
    // Needs an open database, since db() is dereferenced at once.
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    // Without a uuid _bien stays empty; it is also empty when the uuid finds no row, and
    // construireCorps tells the two apart by _uuid.
    if (_uuid)
        _bien = biensDe(_session).bien(*_uuid);
    _proprietaires = db.selectionner(db.proprietairesLocaux(), {.ordre = {db.proprietairesLocaux().nom().croissant()}});
    // A new property keeps the member's default, "disponible".
    if (_bien)
        _statut = _bien->statut();
    co_return;
}

QWidget *BienFormPage::construireCorps()
{
    // A uuid without a row means the property is gone. Were the form shown all the same, saving
    // would create a new property, because _enregistrer goes by _bien alone.
    if (_uuid && !_bien) {
        definirTitre(QString());
        return ecranVide(QStringLiteral("Bien introuvable."));
    }
    definirTitre(_bien ? QStringLiteral("Modifier le bien") : QStringLiteral("Nouveau bien"));
    const auto texteDe = [](const std::optional<QString> &valeur) { return valeur.value_or(QString()); };
    // Stored amounts are in minor units: with 2 decimals, 125050 stands for 1250.50. An absent
    // amount leaves the field blank, which montant reads back as absent.
    const auto montantDe = [this](const std::optional<qint64> &valeur) {
        return valeur ? decimalCourt(*valeur, _monnaie.decimales()) : QString();
    };

    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    _nom = _champ(QStringLiteral("nom"), QStringLiteral("Nom du bien"), _bien ? _bien->nom() : QString());
    disposition->addWidget(_nom);

    _type = new QComboBox;
    // The label is what the user sees; the key goes in as the item's data and is what gets saved.
    for (const TypeBien &type : BiensService::typesBien())
        _type->addItem(type.libelle, type.cle);
    // A new property starts on "autre". findData returns -1 for a key that is not in the list, and
    // max turns it into 0, the first type, so that the box is never left without a choice.
    _type->setCurrentIndex(std::max(0, _type->findData(_bien ? _bien->typeBien() : QStringLiteral("autre"))));
    disposition->addWidget(blocChamp(QStringLiteral("type"), QStringLiteral("Type"), _type));

    // With no owner on record the box is not made and _proprietaire stays null, which _enregistrer
    // tests.
    if (!_proprietaires.empty()) {
        _proprietaire = new QComboBox;
        // Must stay first: _enregistrer takes index 0 to mean no owner. An owner no longer in the
        // list also falls back to it below.
        _proprietaire->addItem(QStringLiteral("Aucun (bien de la société)"));
        for (const ProprietaireLocal &proprietaire : _proprietaires)
            _proprietaire->addItem(proprietaire.nom(), proprietaire.uuid());
        if (_bien && _bien->proprietaireUuid())
            _proprietaire->setCurrentIndex(std::max(0, _proprietaire->findData(*_bien->proprietaireUuid())));
        disposition->addWidget(
            blocChamp(QStringLiteral("proprietaire"), QStringLiteral("Propriétaire (bien géré pour un tiers)"), _proprietaire));
    }

    _ville = _champ(QStringLiteral("ville"), QStringLiteral("Ville"), _bien ? texteDe(_bien->ville()) : QString());
    _adresse = _champ(QStringLiteral("adresse"), QStringLiteral("Adresse"), _bien ? texteDe(_bien->adresse()) : QString());
    disposition->addWidget(cote(_ville, _adresse));
    _surface = _champ(QStringLiteral("surface"), QStringLiteral("Surface (m²)"),
                      _bien && _bien->surfaceCentiemes() ? decimalCourt(*_bien->surfaceCentiemes(), 2) : QString());
    // A hint only picks the on-screen keyboard; it does not limit what can be typed, so the text
    // is still checked on saving.
    _surface->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _pieces = _champ(QStringLiteral("pieces"), QStringLiteral("Pièces"),
                     _bien && _bien->nombrePieces() ? QString::number(*_bien->nombrePieces()) : QString());
    _pieces->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    disposition->addWidget(cote(_surface, _pieces));
    _prix = _champ(QStringLiteral("prix"), QStringLiteral("Prix de vente (%1)").arg(_monnaie.symbole()),
                   _bien ? montantDe(_bien->prixVenteMineur()) : QString());
    _prix->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_prix);
    _loyer = _champ(QStringLiteral("loyer"), QStringLiteral("Loyer mensuel (%1)").arg(_monnaie.symbole()),
                    _bien ? montantDe(_bien->loyerMensuelMineur()) : QString());
    _loyer->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_loyer);

    _description = new QPlainTextEdit(_bien ? texteDe(_bien->description()) : QString());
    // Room for three lines of text plus 16 pixels: a line spacing of 18 gives 18 * 3 + 16 = 70.
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 3 + 16);
    disposition->addWidget(blocChamp(QStringLiteral("description"), QStringLiteral("Description"), _description));

    // Rented and sold change by the lease and the sale only.
    if (_bien && (_statut == disponible || _statut == indisponible)) {
        auto *ligne = new LigneCompte(QPixmap(), QStringLiteral("Disponible"));
        ligne->setObjectName(QStringLiteral("ligneDisponible"));
        // The line is made without a picture, so its icon is hidden.
        ligne->icone()->hide();
        _disponible = new Interrupteur;
        _disponible->setObjectName(QStringLiteral("disponible"));
        _disponible->setChecked(_statut == disponible);
        // _statut changes first and the switch is then set from it, so a click on the line and one
        // on the switch itself have the same effect, and what is shown always matches what will be
        // saved.
        const auto basculer = [this] {
            _statut = _statut == disponible ? indisponible : disponible;
            _disponible->setChecked(_statut == disponible);
        };
        connect(_disponible, &Interrupteur::clicked, this, basculer);
        connect(ligne, &LigneCompte::clicked, this, basculer);
        ligne->ajouterFin(_disponible);
        disposition->addWidget(ligne);
    }

    QPushButton *enregistrer = boutonFiche(QStringLiteral("enregistrer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                           QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &BienFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    return formulaire;
}

ChampTexte *BienFormPage::_champ(const QString &nom, const QString &label, const QString &valeur)
{
    // Made without a parent: the layout it is later added to gives it one.
    auto *champ = new ChampTexte(label);
    champ->setObjectName(nom);
    champ->champ()->setText(valeur);
    return champ;
}

void BienFormPage::_enregistrer()
{
    // Parsed before the check, so that the same readings serve for the error messages and for the
    // values saved.
    const Lecture prix = montant(_monnaie, _prix->champ()->text());
    const Lecture loyer = montant(_monnaie, _loyer->champ()->text());
    const Lecture metres = surface(_surface->champ()->text());
    // Each entry pairs a field with the condition that makes it wrong and its message. If the
    // check fails, nothing is saved and the form stays as typed.
    if (!controlerChamps(this, {{_nom, _nom->texte().trimmed().isEmpty(), QStringLiteral("Le nom du bien est obligatoire.")},
                                {_surface, !metres.valide, QStringLiteral("Surface invalide.")},
                                {_prix, !prix.valide, QStringLiteral("Prix invalide.")},
                                {_loyer, !loyer.valide, QStringLiteral("Loyer invalide.")}}))
        return;
    // Stays empty when there is no box or when its first entry is chosen.
    std::optional<QString> proprietaire;
    if (_proprietaire && _proprietaire->currentIndex() > 0)
        proprietaire = _proprietaire->currentData().toString();
    // Texts are passed as typed: the name was trimmed only for the check, and a blank town goes as
    // an empty text, not as an absent one.
    const BienSaisie saisie{.nom = _nom->champ()->text(),
                            .typeBien = _type->currentData().toString(),
                            .adresse = _adresse->champ()->text(),
                            .ville = _ville->champ()->text(),
                            .surfaceCentiemes = metres.valeur,
                            .nombrePieces = pieces(_pieces->champ()->text()),
                            .description = _description->toPlainText(),
                            .prixVenteMineur = prix.valeur,
                            .loyerMensuelMineur = loyer.valeur,
                            .proprietaireUuid = proprietaire};
    BiensService &biens = biensDe(_session);
    // The status goes beside saisie and only for a change; creating passes none. The captures by
    // reference hold because executer gives its result before this method returns.
    const bool fait = executer(
        this, _session,
        [&] {
            if (_bien)
                biens.modifierBien(_bien->uuid(), saisie, _statut);
            else
                biens.creerBien(saisie);
        },
        QStringLiteral("Bien enregistré."));
    // After a failure the form stays open with its entries.
    if (fait)
        fermerPage(this);
}
