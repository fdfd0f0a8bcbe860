/*
 * Provides two entry dialogs for payroll settings, one for a tax bracket and one for a
 * contribution. In both, ouvrir creates the form and hands the dialog base a callback to
 * _enregistrer, whose boolean tells whether the entry was saved. The constructor fills the fields
 * from the existing record or leaves them at the defaults of a new one. _enregistrer parses the
 * texts, reports unreadable ones under their fields, and passes the values to the payroll service
 * with the record's key, or with none for a new record.
 */
#include "ui/rh/formulaires_paie.h"

#include "rh/paie_service.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/executer.h"
#include "ui/rh/paie_de.h"
#include "ui/rh/saisie_paie.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using saisie_paie::lireTaux;
using saisie_paie::texteDecimal;

namespace {

// The field and its inner line edit get separate names, "taux" and "tauxSaisie" for instance, so
// each can be found on its own. decimal only sets the keyboard hint; it does not check the text.
ChampTexte *champ(const QString &nom, const QString &libelle, const QString &valeur, bool decimal)
{
    auto *champ = new ChampTexte(libelle);
    champ->setObjectName(nom);
    champ->champ()->setObjectName(nom + QStringLiteral("Saisie"));
    champ->champ()->setText(valeur);
    if (decimal)
        champ->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return champ;
}

// Blank reads as none; anything else as an amount, or not at all.
struct MontantFacultatif
{
    // False means that something was typed and could not be read. With true, an empty montant
    // means the field was blank, so test lu before using montant.
    bool lu;
    std::optional<qint64> montant;
};

// Blank text has to be caught before the parser, so that an optional field left empty is not
// reported as an error.
MontantFacultatif facultatif(const Monnaie &monnaie, const QString &texte)
{
    if (texte.trimmed().isEmpty())
        return {true, std::nullopt};
    const std::optional<qint64> montant = monnaie.analyser(texte);
    return {montant.has_value(), montant};
}

// Blank reads as none; anything else as a rate, or not at all.
struct TauxFacultatif
{
    bool lu;
    std::optional<double> taux;
};

// The counterpart of facultatif for rates, with lireTaux as the parser.
TauxFacultatif nb(const QString &texte)
{
    if (texte.trimmed().isEmpty())
        return {true, std::nullopt};
    const std::optional<double> taux = lireTaux(texte);
    return {taux.has_value(), taux};
}

// A stored rate as the contribution form shows it: its real form, "5.0"
// rather than "5".
QString texteTauxReel(const std::optional<qint64> &milli)
{
    // No stored rate gives a blank field, which nb reads back as none, so an absent rate stays
    // distinct from a rate of 0. A stored 5000 thousandths becomes "5.0".
    if (!milli)
        return {};
    QString texte = texteDecimal(*milli, 3);
    if (!texte.contains(QLatin1Char('.')))
        texte += QStringLiteral(".0");
    return texte;
}

} // namespace

// The title reads existante before the member below takes it over by move: the base class is
// initialised first. From the body on, only _existante may be used.
FormTranche::FormTranche(QWidget *page, const Monnaie &monnaie, std::optional<BaremeItsLocal> existante)
    : DialogueSaisie(QStringLiteral("formTranche"),
                     existante ? QStringLiteral("Modifier la tranche") : QStringLiteral("Nouvelle tranche"), page)
    , _monnaie(monnaie)
    , _existante(std::move(existante))
{
    const int d = monnaie.decimales();
    const auto &e = _existante;
    _de = champ(QStringLiteral("de"), QStringLiteral("De (") + monnaie.symbole() + QLatin1Char(')'),
                e ? texteDecimal(e->trancheMinMineur(), d) : QString(), true);
    // A bracket without an upper bound shows a blank field, and a blank field is saved as no
    // bound.
    _a = champ(QStringLiteral("a"), QStringLiteral("À (vide = sans limite)"),
               e && e->trancheMaxMineur() ? texteDecimal(*e->trancheMaxMineur(), d) : QString(), true);
    _taux = champ(QStringLiteral("taux"), QStringLiteral("Taux (%)"), e ? texteDecimal(e->tauxMilli(), 3) : QString(),
                  true);
    // A stored 0 is shown as blank, and _enregistrer turns blank back into 0, so opening and
    // saving leaves it unchanged.
    _partDeductible = champ(QStringLiteral("partDeductible"), QStringLiteral("Part déductible (facultatif)"),
                            e && e->partDeductibleMineur() != 0 ? texteDecimal(e->partDeductibleMineur(), d) : QString(),
                            true);
    for (ChampTexte *c : {_de, _a, _taux, _partDeductible})
        ajouter(c);
}

// The callback keeps a reference to session and the raw page pointer, so both have to outlive the
// open form.
void FormTranche::ouvrir(QWidget *page, SessionController &session, const Monnaie &monnaie,
                         std::optional<BaremeItsLocal> existante)
{
    auto *form = new FormTranche(page, monnaie, std::move(existante));
    form->ouvrirPour(page, [form, page, &session] { return form->_enregistrer(page, session); });
}

// The lower bound and the rate go straight to their parsers, while the two other fields may be
// blank. Returning false after a failed check means nothing was written. A new bracket starting at
// 50000 minor units gets 50000 as its order, and still has it after its lower bound is changed to
// 60000.
bool FormTranche::_enregistrer(QWidget *page, SessionController &session)
{
    const std::optional<qint64> de = _monnaie.analyser(_de->texte());
    const MontantFacultatif a = facultatif(_monnaie, _a->texte());
    const std::optional<double> taux = lireTaux(_taux->texte());
    const MontantFacultatif part = facultatif(_monnaie, _partDeductible->texte());
    if (!controlerChamps(this, {{_de, !de, QStringLiteral("Début de tranche invalide.")},
                                {_a, !a.lu, QStringLiteral("Fin de tranche invalide.")},
                                {_taux, !taux, QStringLiteral("Taux invalide.")},
                                {_partDeductible, !part.lu, QStringLiteral("Part déductible invalide.")}}))
        return false;
    // A new bracket takes its place by its lower bound, and keeps it.
    const qint64 ordre = _existante ? _existante->ordre() : *de;
    // The key tells the service which record is being changed; none stands for a new bracket.
    const std::optional<QString> cle = _existante ? std::optional(_existante->uuid()) : std::nullopt;
    const qint64 partDeductible = part.montant.value_or(0);
    return executer(page, session,
             [&] { paieDe(session).enregistrerTranche(*de, a.montant, *taux, partDeductible, ordre, cle); },
             QStringLiteral("Tranche enregistrée."));
}

// _base is initialised from _existante, not from the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so _existante has to be declared
// before _base. A new contribution starts on "imposable".
FormCotisation::FormCotisation(QWidget *page, const Monnaie &monnaie, std::optional<CotisationLocale> existante)
    : DialogueSaisie(QStringLiteral("formCotisation"),
                     existante ? QStringLiteral("Modifier la cotisation") : QStringLiteral("Nouvelle cotisation"), page)
    , _monnaie(monnaie)
    , _existante(std::move(existante))
    , _base(_existante ? _existante->baseRetenue() : QStringLiteral("imposable"))
{
    const auto &e = _existante;
    _code = champ(QStringLiteral("code"), QStringLiteral("Code (ex. CNPS_RET)"), e ? e->code() : QString(), false);
    _libelle = champ(QStringLiteral("libelle"), QStringLiteral("Libellé"), e ? e->libelle() : QString(), false);
    _tauxSalarie = champ(QStringLiteral("tauxSalarie"), QStringLiteral("Taux salarié (%)"),
                         e ? texteTauxReel(e->tauxEmployeMilli()) : QString(), true);
    _tauxEmployeur = champ(QStringLiteral("tauxEmployeur"), QStringLiteral("Taux employeur (%)"),
                           e ? texteTauxReel(e->tauxEmployeurMilli()) : QString(), true);
    _plafond = champ(QStringLiteral("plafond"), QStringLiteral("Plafond (") + monnaie.symbole() + QStringLiteral(", facultatif)"),
                     e && e->plafondMineur() ? texteDecimal(*e->plafondMineur(), monnaie.decimales()) : QString(), true);
    for (ChampTexte *c : {_code, _libelle, _tauxSalarie, _tauxEmployeur, _plafond})
        ajouter(c);

    // Both chips start off; the call to _choisirBase further down lights the right one, and must
    // come after both exist since it uses them.
    _surBrut = saisie_paie::puce(QStringLiteral("baseBrut"), QStringLiteral("Sur le brut"), false);
    _surImposable = saisie_paie::puce(QStringLiteral("baseImposable"), QStringLiteral("Sur l'imposable"), false);
    connect(_surBrut, &QPushButton::clicked, this, [this] { _choisirBase(QStringLiteral("brut")); });
    connect(_surImposable, &QPushButton::clicked, this, [this] { _choisirBase(QStringLiteral("imposable")); });
    auto *bases = new QWidget;
    auto *rangee = new QHBoxLayout(bases);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(_surBrut);
    rangee->addWidget(_surImposable);
    rangee->addStretch(1);
    ajouter(bases);
    _choisirBase(_base);
    // A new contribution starts active. _active is passed along here and is the switch that
    // _enregistrer reads.
    ajouter(saisie_paie::ligneInterrupteur(QStringLiteral("active"), QStringLiteral("Active"), e ? e->actif() : true,
                                           _active));
}

// _base is the value that gets saved, and the chips only mirror it. Clicking the chip already lit
// keeps it lit, so a click cannot clear the choice. A stored base other than these two lights
// neither chip and is kept until one is clicked.
void FormCotisation::_choisirBase(const QString &base)
{
    _base = base;
    _surBrut->setChecked(base == QLatin1String("brut"));
    _surImposable->setChecked(base == QLatin1String("imposable"));
}

// As with the bracket form, session is held by reference until the form is done with it.
void FormCotisation::ouvrir(QWidget *page, SessionController &session, const Monnaie &monnaie,
                            std::optional<CotisationLocale> existante)
{
    auto *form = new FormCotisation(page, monnaie, std::move(existante));
    form->ouvrirPour(page, [form, page, &session] { return form->_enregistrer(page, session); });
}

// The rates and the ceiling may each be blank, and are then passed on as none rather than 0. Code
// and label go to the service as typed, with no check made here.
bool FormCotisation::_enregistrer(QWidget *page, SessionController &session)
{
    const TauxFacultatif salarie = nb(_tauxSalarie->texte());
    const TauxFacultatif employeur = nb(_tauxEmployeur->texte());
    const MontantFacultatif plafond = facultatif(_monnaie, _plafond->texte());
    if (!controlerChamps(this, {{_tauxSalarie, !salarie.lu, QStringLiteral("Taux salarié invalide.")},
                                {_tauxEmployeur, !employeur.lu, QStringLiteral("Taux employeur invalide.")},
                                {_plafond, !plafond.lu, QStringLiteral("Plafond invalide.")}}))
        return false;
    const auto &e = _existante;
    // The relief, the fixed amounts and the order have no field in this form, so they are copied
    // from the existing record; otherwise changing a label would reset them. The relief is stored
    // in thousandths, so 80000 is passed as 80.0, and a new contribution gets 100.0.
    const SaisieCotisation saisie{.code = _code->texte(),
                                  .libelle = _libelle->texte(),
                                  .tauxEmploye = salarie.taux,
                                  .tauxEmployeur = employeur.taux,
                                  .plafond = plafond.montant,
                                  .abattement = e ? double(e->abattementMilli()) / 1000 : 100.0,
                                  .baseRetenue = _base,
                                  .fixeEmploye = e ? e->fixeEmployeMineur() : std::nullopt,
                                  .fixeEmployeur = e ? e->fixeEmployeurMineur() : std::nullopt,
                                  .actif = _active->isChecked(),
                                  .ordre = e ? e->ordre() : 0};
    const std::optional<QString> cle = e ? std::optional(e->uuid()) : std::nullopt;
    // The result goes back to the dialog through the callback given in ouvrir.
    return executer(page, session, [&] { paieDe(session).enregistrerCotisation(saisie, cle); },
             QStringLiteral("Cotisation enregistrée."));
}
