/*
 * Builds the page that creates or changes one employee, and saves what was typed. charger fills
 * the members with the currency, the right to see pay, the stored employee and its pay terms, so
 * it has to run before construireCorps, which turns them into fields. Text stays in the fields
 * until it is saved, while the sex and the hire date live in _sexeChoisi and _dateEmbauche, which
 * their widgets only display. _enregistrer reads both sources back, stops at the first check that
 * fails, and otherwise calls the HR service. Whether _employe holds a value decides between
 * creating and changing throughout.
 */
#include "ui/rh/employe_form_page.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "domain/nombre_decimal.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/deux_colonnes.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/rh/rh_de.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString formatJour = QStringLiteral("yyyy-MM-dd");

// Gives no date for missing text, for text in another format and for an impossible day:
// "2024-02-30" yields nothing, just like an absent value.
std::optional<QDate> jourLu(const std::optional<QString> &texte)
{
    const QDate jour = QDate::fromString(texte.value_or(QString()), formatJour);
    return jour.isValid() ? std::optional(jour) : std::nullopt;
}

// The pay terms as the form's fields give them: an empty field is 0, as the
// form shows a stored 0.
struct RemunerationSaisie
{
    // The three amounts are in the currency's minor units, so they compare directly with the
    // stored ones.
    qint64 salaireBase;
    qint64 sursalaire;
    qint64 primeTransport;
    // Kept as typed; only the comparison below trims it. It is none when the user may not see pay
    // terms, because the field does not exist then.
    std::optional<QString> mobileMoney;

    // Whether saving them changes what is stored; with nothing stored, any
    // amount or number typed does.
    bool differeDe(const std::optional<RemunerationLocale> &stockee) const
    {
        // None and blank both become an empty text here, so leaving the field blank over a stored
        // none does not count as a change.
        const QString mobile = mobileMoney.value_or(QString()).trimmed();
        if (!stockee)
            return salaireBase != 0 || sursalaire != 0 || primeTransport != 0 || !mobile.isEmpty();
        return salaireBase != stockee->salaireBaseMineur() || sursalaire != stockee->sursalaireMineur()
            || primeTransport != stockee->primeTransportMineur()
            || mobile != stockee->mobileMoney().value_or(QString());
    }
};

} // namespace

EmployeFormPage::EmployeFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("employeForm"));
}

EmployeFormPage::~EmployeFormPage() = default;

// Splits the amount into whole units and a remainder, then drops the trailing zeros. With a factor
// of 100 and 2 decimals, 150050 gives "1500" and "50", shown as "1500.5", and 150000 gives "1500".
QString EmployeFormPage::montantAffiche(qint64 montant, const Monnaie &monnaie)
{
    if (montant == 0)
        return {};
    // The digits are worked out on the unsigned size and the sign is put back at the end;
    // otherwise -1250 would have a negative remainder too. It ends as "-12.5".
    const quint64 absolu = NombreDecimal::valeurAbsolue(montant);
    const auto facteur = quint64(monnaie.facteur());
    QString texte = QString::number(absolu / facteur);
    // The padding keeps the leading zeros of the remainder: 1205 gives "12" and "05", so "12.05",
    // where an unpadded 5 would read as "12.5". A currency with factor 1 gives "0" here, which the
    // loop removes entirely, so no point is added.
    QString decimales = QStringLiteral("%1").arg(absolu % facteur, monnaie.decimales(), 10, QLatin1Char('0'));
    while (decimales.endsWith(QLatin1Char('0')))
        decimales.chop(1);
    if (!decimales.isEmpty())
        texte += QLatin1Char('.') + decimales;
    return montant < 0 ? QLatin1Char('-') + texte : texte;
}

// Nothing is awaited in here: the reads run one after the other, and the closing co_return is what
// makes the function a coroutine.
QCoro::Task<> EmployeFormPage::charger()
{
    AppDatabase &db = *_session.db();
    RhService &rh = rhDe(_session);
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    // Either right is listed as enough to see pay. The flag decides whether the pay fields are
    // built, and _enregistrer tests it again before touching them.
    _voitRemuneration = rh.aUnDroit({droits::rh_employes_manage, droits::rh_paie_manage});
    if (_uuid)
        _employe = rh.employe(*_uuid);
    // An identifier that matches no row leaves _employe empty, so the page goes on as a creation.
    // That is why the title below follows _employe rather than _uuid.
    if (_employe) {
        _remunerationLue = rh.remuneration(_employe->uuid());
        _sexeChoisi = _employe->sexe();
        _dateEmbauche = jourLu(_employe->dateEmbauche());
    }
    definirTitre(_employe ? QStringLiteral("Modifier l'employé") : QStringLiteral("Nouvel employé"));
    co_return;
}

// The field is created without a parent, so the caller has to place it in a layout, which gives it
// an owner. The object name goes on the whole field, not on the line edit inside it.
ChampTexte *EmployeFormPage::_champ(const char *nom, const QString &label, const QString &valeur)
{
    auto *champ = new ChampTexte(label);
    champ->setObjectName(QString::fromUtf8(nom));
    champ->champ()->setText(valeur);
    return champ;
}

// Two chips of which at most one is lit. _sexeChoisi holds the truth, as "M", "F" or none, and the
// chips are redrawn from it after each click.
QWidget *EmployeFormPage::_sexe()
{
    auto *choix = new QWidget;
    choix->setObjectName(QStringLiteral("sexe"));
    auto *rangee = new QHBoxLayout(choix);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(8);
    std::vector<std::pair<QPushButton *, QString>> puces;
    for (const auto &[cle, libelle] : {std::pair{"M", "Homme"}, std::pair{"F", "Femme"}}) {
        auto *puce = new QPushButton(QString::fromUtf8(libelle));
        puce->setObjectName(QStringLiteral("sexe-") + QString::fromUtf8(cle));
        puce->setCheckable(true);
        // Keeps the Enter key from pressing this button if the page is shown inside a dialog.
        puce->setAutoDefault(false);
        puce->setCursor(Qt::PointingHandCursor);
        donnerRole(puce, Role::chip);
        puces.emplace_back(puce, QString::fromUtf8(cle));
        rangee->addWidget(puce);
    }
    rangee->addStretch(1);
    // A click has already flipped the chip's own checked state, so both chips are set again from
    // _sexeChoisi. setChecked does not emit clicked, so this cannot loop back into the handler.
    const auto montrer = [this, puces] {
        for (const auto &[puce, cle] : puces)
            puce->setChecked(_sexeChoisi == cle);
    };
    for (const auto &[puce, cle] : puces) {
        // With "M" chosen, clicking "Homme" leaves no choice and both chips off, while clicking
        // "Femme" moves the choice to "F".
        connect(puce, &QPushButton::clicked, this, [this, cle, montrer] {
            // The chip already chosen clears the choice.
            _sexeChoisi = _sexeChoisi == cle ? std::nullopt : std::optional(cle);
            montrer();
        });
    }
    montrer();
    return choix;
}

// The label is kept in _texteEmbauche because _choisirEmbauche rewrites it once a day is picked.
// The date shown is day first, unlike the stored year-first form that jourLu reads.
QWidget *EmployeFormPage::_embauche()
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("embauche"));
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::horloge, 20, QColor(couleurs::gris)));
    disposition->addWidget(icone);
    _texteEmbauche = texteSimple(QStringLiteral("texteEmbauche"), Role::texte);
    disposition->addWidget(_texteEmbauche, 1);
    auto *choisir = new QPushButton(QStringLiteral("Choisir"));
    choisir->setObjectName(QStringLiteral("choisirEmbauche"));
    choisir->setAutoDefault(false);
    choisir->setCursor(Qt::PointingHandCursor);
    donnerRole(choisir, Role::texte);
    connect(choisir, &QPushButton::clicked, this, &EmployeFormPage::_choisirEmbauche);
    disposition->addWidget(choisir);
    _texteEmbauche->setText(_dateEmbauche ? QStringLiteral("Embauche le ") + _dateEmbauche->toString(QStringLiteral("dd/MM/yyyy"))
                                          : QStringLiteral("Date d'embauche : non définie"));
    return rangee;
}

// Opens the calendar on the current hire date, or on today when there is none, with 1980 to 2100
// as its bounds. open() returns at once, so the choice arrives later through accepted; cancelling
// leaves the date and its label as they were.
void EmployeFormPage::_choisirEmbauche()
{
    const DialogueCalendrier choix =
        dialogueCalendrier(this, QStringLiteral("calendrierEmbauche"), _dateEmbauche.value_or(QDate::currentDate()),
                           QDate(1980, 1, 1), QDate(2100, 1, 1));
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    // The date and the label change together, since the label is not derived from _dateEmbauche
    // anywhere else after the page is built.
    connect(choix.dialogue, &QDialog::accepted, this, [this, calendrier = choix.calendrier] {
        _dateEmbauche = calendrier->selectedDate();
        _texteEmbauche->setText(QStringLiteral("Embauche le ") + _dateEmbauche->toString(QStringLiteral("dd/MM/yyyy")));
    });
    choix.dialogue->open();
}

// Lays the fields out from what charger read; for a new employee they start empty. The object
// names are set here and in the helpers, so renaming one affects whatever looks widgets up by
// name.
QWidget *EmployeFormPage::construireCorps()
{
    // Takes the getter itself as a pointer to member, so that one lambda covers the optional text
    // columns. The name is not optional and is read directly.
    const auto texte = [this](const std::optional<QString> &(EmployeLocal::*champ)() const) {
        return _employe ? ((*_employe).*champ)().value_or(QString()) : QString();
    };
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    _nom = _champ("nom", QStringLiteral("Nom"), _employe ? _employe->nom() : QString());
    _prenom = _champ("prenom", QStringLiteral("Prénom"), texte(&EmployeLocal::prenom));
    disposition->addWidget(deuxColonnes(_nom, _prenom));
    disposition->addWidget(_sexe());
    _fonction = _champ("fonction", QStringLiteral("Fonction"), texte(&EmployeLocal::fonction));
    _departement = _champ("departement", QStringLiteral("Département"), texte(&EmployeLocal::departement));
    disposition->addWidget(deuxColonnes(_fonction, _departement));
    _telephone = _champ("telephone", QStringLiteral("Téléphone"), texte(&EmployeLocal::telephone));
    _telephone->champ()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _email = _champ("email", QStringLiteral("E-mail"), texte(&EmployeLocal::email));
    _email->champ()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    disposition->addWidget(deuxColonnes(_telephone, _email));
    _adresse = _champ("adresse", QStringLiteral("Adresse"), texte(&EmployeLocal::adresse));
    disposition->addWidget(_adresse);
    disposition->addWidget(_embauche());

    // Without the right, the four pay fields are not created and their pointers stay null as
    // declared. _enregistrer relies on that null to tell an absent field from a typed one.
    if (_voitRemuneration) {
        disposition->addWidget(separateur());
        QLabel *titre = texteSimple(QStringLiteral("titreRemuneration"), Role::texte,
                                    QStringLiteral("Rémunération (confidentiel)"));
        QFont gras = titre->font();
        gras.setBold(true);
        titre->setFont(gras);
        disposition->addWidget(titre);
        // Same getter trick for the amounts. No stored terms and a stored 0 both give an empty
        // field, which is read back as 0.
        const auto montant = [this](qint64 (RemunerationLocale::*champ)() const) {
            return _remunerationLue ? montantAffiche(((*_remunerationLue).*champ)(), _monnaie) : QString();
        };
        _salaireBase = _champ("salaireBase", QStringLiteral("Salaire de base (%1)").arg(_monnaie.symbole()),
                              montant(&RemunerationLocale::salaireBaseMineur));
        _sursalaire = _champ("sursalaire", QStringLiteral("Sursalaire (%1)").arg(_monnaie.symbole()),
                             montant(&RemunerationLocale::sursalaireMineur));
        _primeTransport = _champ("primeTransport", QStringLiteral("Prime de transport (non imposable)"),
                                 montant(&RemunerationLocale::primeTransportMineur));
        for (ChampTexte *champ : {_salaireBase, _sursalaire, _primeTransport}) {
            champ->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            disposition->addWidget(champ);
        }
        _mobileMoney = _champ("mobileMoney", QStringLiteral("Mobile money"),
                              _remunerationLue ? _remunerationLue->mobileMoney().value_or(QString()) : QString());
        _mobileMoney->champ()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        disposition->addWidget(_mobileMoney);
    }

    auto *enregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    enregistrer->setIcon(icones::icone(icones::Forme::valider, QColor(couleurs::surCouleur)));
    enregistrer->setCursor(Qt::PointingHandCursor);
    enregistrer->setAutoDefault(false);
    donnerRole(enregistrer, Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &EmployeFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    return formulaire;
}

// Reads and checks everything first, and only then writes, so a refused field leaves the stored
// data untouched.
void EmployeFormPage::_enregistrer()
{
    // An empty field is none; a field that does not read is refused under it.
    using Lecture = std::optional<std::optional<qint64>>;
    // The two levels of optional separate three outcomes: an empty outer value is text that cannot
    // be read, an outer value holding none is a blank field, and otherwise the amount is inside. A
    // null field counts as blank, so a user without the pay right is not stopped by fields that
    // are not on the page.
    const auto lire = [this](ChampTexte *champ) -> Lecture {
        const QString texte = champ ? champ->texte().trimmed() : QString();
        // in_place builds an outer value that holds none. Returning nullopt here instead would
        // mean unreadable, and blank fields would be refused.
        if (texte.isEmpty())
            return Lecture(std::in_place);
        const std::optional<qint64> montant = _monnaie.analyser(texte);
        if (!montant)
            return std::nullopt;
        return Lecture(std::in_place, *montant);
    };
    const auto salaireLu = lire(_salaireBase);
    const auto sursalaireLu = lire(_sursalaire);
    const auto primeLue = lire(_primeTransport);
    // Null pay fields may be listed because their condition is false in that case. The
    // dereferences below depend on this check having returned for any unreadable amount.
    if (!controlerChamps(this, {{_nom, _nom->texte().trimmed().isEmpty(), QStringLiteral("Le nom est obligatoire.")},
                                {_salaireBase, !salaireLu, QStringLiteral("Salaire invalide.")},
                                {_sursalaire, !sursalaireLu, QStringLiteral("Sursalaire invalide.")},
                                {_primeTransport, !primeLue, QStringLiteral("Prime de transport invalide.")}}))
        return;
    const std::optional<qint64> salaireBase = *salaireLu;
    const qint64 sursalaire = sursalaireLu->value_or(0);
    const qint64 primeTransport = primeLue->value_or(0);
    // _mobileMoney is null without the right, so the flag has to be tested before it is read.
    const std::optional<QString> mobileMoney =
        _voitRemuneration ? std::optional(_mobileMoney->texte()) : std::nullopt;
    // The form has no field for the birth date, so the stored one is passed through; leaving it
    // out would hand the service an employee without it.
    const EmployeSaisie saisie{.nom = _nom->texte(),
                               .prenom = _prenom->texte(),
                               .sexe = _sexeChoisi,
                               .telephone = _telephone->texte(),
                               .email = _email->texte(),
                               .adresse = _adresse->texte(),
                               .fonction = _fonction->texte(),
                               .departement = _departement->texte(),
                               .dateEmbauche = _dateEmbauche,
                               .dateNaissance = _employe ? jourLu(_employe->dateNaissance()) : std::nullopt};
    const RemunerationSaisie remuneration{salaireBase.value_or(0), sursalaire, primeTransport, mobileMoney};
    // An extra salary or allowance typed with no base salary is kept too.
    const bool remunere = _voitRemuneration && remuneration.differeDe(_remunerationLue);

    RhService &rh = rhDe(_session);
    // The lambda captures locals by reference, so it must run before executer returns. Its result
    // then tells whether the page may close.
    const bool fait = executer(
        this, _session,
        [&] {
            if (!_employe) {
                // When nothing is to be kept, the base salary and the mobile number go in as none.
                // The two other amounts need no such test: a new employee has no stored terms, so
                // remunere is false only if they are 0 or their fields do not exist.
                rh.creerEmploye(saisie, remunere ? std::optional(remuneration.salaireBase) : std::nullopt, sursalaire,
                                primeTransport, remunere ? mobileMoney : std::nullopt);
                return;
            }
            // The employee is written first, then the pay terms, and those only if they differ
            // from what charger read. An edit to the phone number alone therefore does not write
            // pay terms.
            rh.modifierEmploye(_employe->uuid(), saisie);
            if (remunere)
                rh.definirRemuneration(_employe->uuid(), remuneration.salaireBase, sursalaire, primeTransport,
                                       mobileMoney);
        },
        QStringLiteral("Employé enregistré."));
    // After a failure the page stays open, with everything typed still in its fields.
    if (fait)
        fermerPage(this);
}
