/*
 * Builds and submits the form for one project. charger() fills the base currency, the user names
 * and, when a uuid was given, the project; construireCorps() turns these members into fields, and
 * _enregistrer() reads the fields back into a ProjetSaisie for the projects service. The person in
 * charge travels in _responsable rather than in the combo box, and whether _projet is set decides
 * between changing and creating.
 */
#include "ui/projets/projet_form_page.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "projets/projets_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/projets/ligne_date.h"
#include "ui/projets/projets_de.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Reads just the first ten characters, so a stored "2024-03-05T08:00:00" gives 5 March 2024. An
// absent or unreadable text gives no date.
std::optional<QDate> jour(const std::optional<QString> &texte)
{
    if (!texte)
        return std::nullopt;
    const QDate date = QDate::fromString(texte->left(10), Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// A blank field is 0.
std::optional<qint64> montant(const Monnaie &monnaie, const QString &texte)
{
    // _enregistrer() reports an empty optional as an invalid amount, so a blank field has to give
    // 0 and not nullopt.
    return texte.trimmed().isEmpty() ? std::optional<qint64>(0) : monnaie.analyser(texte);
}

} // namespace

ProjetFormPage::ProjetFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("projetForm"));
}

ProjetFormPage::~ProjetFormPage() = default;

QCoro::Task<> ProjetFormPage::charger()
{
    // The session's database must be open by now, as the pointer is dereferenced directly.
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    _noms = vocabulaire_projets::nomsUtilisateurs(db);
    if (_uuid)
        _projet = projetsDe(_session).projet(*_uuid);
    // Taken from the row before the list exists, so saving without touching the list sends the
    // same uuid back.
    if (_projet)
        _responsable = _projet->responsableUuid();
    co_return;
}

QWidget *ProjetFormPage::construireCorps()
{
    // No save button is built on this path, so nothing here leads to _enregistrer(), which needs
    // the field pointers.
    if (_uuid && !_projet) {
        definirTitre(QString());
        return ecranVide(QStringLiteral("Projet introuvable."));
    }
    definirTitre(_projet ? QStringLiteral("Modifier le projet") : QStringLiteral("Nouveau projet"));
    // Amounts are held in minor units and shown by the currency's decimals: with 2 decimals, 12345
    // stands for 123.45. A new project starts with blank amounts.
    const auto enUnites = [this](qint64 mineur) { return _projet ? decimalCourt(mineur, _monnaie.decimales()) : QString(); };

    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    _nom = _champ(QStringLiteral("nom"), QStringLiteral("Nom du projet"), _projet ? _projet->nom() : QString());
    disposition->addWidget(_nom);
    _description = new QPlainTextEdit(_projet ? _projet->description().value_or(QString()) : QString());
    _description->setObjectName(QStringLiteral("description"));
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 3 + 16);
    disposition->addWidget(blocChamp(QStringLiteral("blocDescription"), QStringLiteral("Description"), _description));

    _choixResponsable = new QComboBox;
    _choixResponsable->setObjectName(QStringLiteral("responsable"));
    // Row 0 carries no uuid; the handler below counts on it being first.
    _choixResponsable->addItem(QStringLiteral("Aucun"));
    for (const auto &[uuid, nom] : _noms)
        _choixResponsable->addItem(nom, uuid);
    // findData() gives -1 for a uuid that is not among the names, and max() turns that into row 0.
    // The list then shows "Aucun" while _responsable still holds the uuid.
    if (_responsable)
        _choixResponsable->setCurrentIndex(std::max(0, _choixResponsable->findData(*_responsable)));
    // activated fires on a user's choice, not on setCurrentIndex(), so showing row 0 for an
    // unknown person does not clear _responsable. It also fires when the shown row is picked
    // again, so choosing "Aucun" there does clear it.
    connect(_choixResponsable, &QComboBox::activated, this, [this](int index) {
        _responsable = index > 0 ? std::optional(_choixResponsable->itemData(index).toString()) : std::nullopt;
    });
    disposition->addWidget(blocChamp(QStringLiteral("blocResponsable"), QStringLiteral("Responsable"), _choixResponsable));

    _debut = new LigneDate(QStringLiteral("debut"), QStringLiteral("Début : "), QStringLiteral("Début : non défini"),
                           _projet ? jour(_projet->dateDebut()) : std::nullopt);
    disposition->addWidget(_debut);
    _finPrevue = new LigneDate(QStringLiteral("finPrevue"), QStringLiteral("Fin prévue : "),
                               QStringLiteral("Fin prévue : non définie"),
                               _projet ? jour(_projet->dateFinPrevue()) : std::nullopt);
    disposition->addWidget(_finPrevue);
    _budget = _champ(QStringLiteral("budget"), QStringLiteral("Budget prévu (%1)").arg(_monnaie.symbole()),
                     _projet ? enUnites(_projet->budgetPrevuMineur()) : QString());
    // A hint for input methods such as on-screen keyboards. Other text can still be typed, which
    // is why montant() checks it.
    _budget->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_budget);
    _revenu = _champ(QStringLiteral("revenu"), QStringLiteral("Revenu prévu (%1)").arg(_monnaie.symbole()),
                     _projet ? enUnites(_projet->revenuPrevuMineur()) : QString());
    _revenu->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_revenu);

    QPushButton *enregistrer = boutonFiche(QStringLiteral("enregistrer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                           QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &ProjetFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    return formulaire;
}

// The field comes back without a parent; the layout it is then added to gives it one.
ChampTexte *ProjetFormPage::_champ(const QString &nom, const QString &label, const QString &valeur)
{
    auto *champ = new ChampTexte(label);
    champ->setObjectName(nom);
    champ->champ()->setText(valeur);
    return champ;
}

// Both amounts are parsed before the check, so that one call to controlerChamps() gets the three
// conditions together.
void ProjetFormPage::_enregistrer()
{
    const std::optional<qint64> budget = montant(_monnaie, _budget->champ()->text());
    const std::optional<qint64> revenu = montant(_monnaie, _revenu->champ()->text());
    if (!controlerChamps(this, {{_nom, _nom->texte().trimmed().isEmpty(), QStringLiteral("Le nom du projet est obligatoire.")},
                                {_budget, !budget, QStringLiteral("Budget prévu invalide.")},
                                {_revenu, !revenu, QStringLiteral("Revenu prévu invalide.")}}))
        return;
    // Past the check both optionals hold a value, which *budget and *revenu rely on.
    const ProjetSaisie saisie{.nom = _nom->champ()->text(),
                              .description = _description->toPlainText(),
                              .responsableUuid = _responsable,
                              .dateDebut = _debut->valeur(),
                              .dateFinPrevue = _finPrevue->valeur(),
                              .budgetPrevuMineur = *budget,
                              .revenuPrevuMineur = *revenu};
    ProjetsService &projets = projetsDe(_session);
    const bool fait = executer(
        this, _session,
        [&] {
            // The form has no field for the client, so the loaded project's own client is handed
            // back with the change.
            if (_projet)
                projets.modifierProjet(_projet->uuid(), saisie, _projet->clientUuid());
            else
                projets.creerProjet(saisie);
        },
        QStringLiteral("Projet enregistré."));
    // After a failure the page stays open with what was typed.
    if (fait)
        fermerPage(this);
}
