/*
 * Collects one manual accounting entry and submits it. The typed values live in _libelle, _date
 * and _lignes rather than in the widgets, so the body can be thrown away and redrawn whenever a
 * line is added or removed. _actualiserTotaux sums the lines for display only; its verdict does
 * not hold back the save button. _valider converts the lines to minor units and hands them to the
 * accounting service, which judges the entry.
 */
#include "ui/compta/ecriture_manuelle_page.h"

#include "compta/compta_service.h"
#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "ui/compta/compta_de.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QPushButton *bouton(const QString &nom, const QString &texte, Role role)
{
    auto *resultat = new QPushButton(texte);
    resultat->setObjectName(nom);
    resultat->setCursor(Qt::PointingHandCursor);
    resultat->setAutoDefault(false);
    donnerRole(resultat, role);
    return resultat;
}

} // namespace

EcritureManuellePage::EcritureManuellePage(SessionController &session, QDateTime maintenant, QWidget *parent)
    : PageChargee(QStringLiteral("Écriture manuelle"), parent)
    , _session(session)
    , _date(maintenant.date())
{
    setObjectName(QStringLiteral("ecritureManuelle"));
    // The form opens with the smallest entry that can balance, one debit line and one credit line.
    _lignes.push_back(std::make_unique<LigneForm>(LigneForm{.debit = true}));
    _lignes.push_back(std::make_unique<LigneForm>(LigneForm{.debit = false}));
}

EcritureManuellePage::~EcritureManuellePage() = default;

QCoro::Task<> EcritureManuellePage::charger()
{
    AppDatabase *db = _session.db();
    // Thrown inside a coroutine, this is carried by the task to whoever awaits it.
    if (!db)
        throw std::logic_error("aucune société ouverte");
    // Amounts are parsed and totals formatted in this currency, so it has to be read before the
    // body is built.
    _monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    co_return;
}

QWidget *EcritureManuellePage::construireCorps()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);
    // Bound to the member, so the text outlives the widgets at a rebuild.
    disposition->addWidget(ChampTexte::lie(QStringLiteral("libelle"), QStringLiteral("Libellé"), _libelle));
    disposition->addWidget(_ligneDate());
    for (qsizetype indice = 0; indice < qsizetype(_lignes.size()); ++indice)
        disposition->addWidget(_ligne(*_lignes[indice], indice));

    QPushButton *ajouter = bouton(QStringLiteral("ajouterLigne"), QStringLiteral("Ajouter une ligne"), Role::contour);
    // The new line starts empty and on the debit side, the default of LigneForm. Only a rebuild
    // gives it a row and an index.
    connect(ajouter, &QPushButton::clicked, this, [this] {
        _lignes.push_back(std::make_unique<LigneForm>());
        reconstruire();
    });
    disposition->addWidget(ajouter);

    auto *totaux = new QHBoxLayout;
    // These labels belong to the body being built, and each build points the members at its own.
    // They must all be set before _actualiserTotaux runs, because it writes to them without a
    // test.
    _totalDebit = new QLabel;
    _totalDebit->setObjectName(QStringLiteral("totalDebit"));
    _totalCredit = new QLabel;
    _totalCredit->setObjectName(QStringLiteral("totalCredit"));
    _totalCredit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totaux->addWidget(_totalDebit);
    totaux->addWidget(_totalCredit, 1);
    disposition->addLayout(totaux);
    _equilibre = new QLabel;
    _equilibre->setObjectName(QStringLiteral("equilibre"));
    disposition->addWidget(_equilibre);
    // Fills the new labels from the lines already typed, which a rebuild keeps.
    _actualiserTotaux();

    QPushButton *enregistrer =
        bouton(QStringLiteral("enregistrer"), QStringLiteral("Enregistrer l'écriture"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &EcritureManuellePage::_valider);
    disposition->addWidget(enregistrer);
    return formulaire;
}

QWidget *EcritureManuellePage::_ligneDate()
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("date"));
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 0, 0, 0);
    // Kept in a member so that _choisirDate can change the text without rebuilding the form.
    _texteDate = new QLabel(QStringLiteral("Date : ") + _date.toString(QStringLiteral("dd/MM/yyyy")));
    _texteDate->setObjectName(QStringLiteral("texte"));
    rangee->addWidget(_texteDate, 1);
    QPushButton *changer = bouton(QStringLiteral("changer"), QStringLiteral("Changer"), Role::texte);
    connect(changer, &QPushButton::clicked, this, &EcritureManuellePage::_choisirDate);
    rangee->addWidget(changer);
    return ligne;
}

// The index is the line's position when the row was built, and serves both its object name and its
// removal. It stays true only because each addition or removal is followed by a rebuild that
// numbers the rows again.
QWidget *EcritureManuellePage::_ligne(LigneForm &ligne, qsizetype indice)
{
    auto *cadre = new QWidget;
    cadre->setObjectName(QStringLiteral("ligne-%1").arg(indice));
    auto *rangee = new QHBoxLayout(cadre);
    rangee->setContentsMargins(0, 0, 0, 0);
    ChampTexte *compte = ChampTexte::lie(QStringLiteral("compte"), QStringLiteral("Compte"), ligne.compte);
    compte->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    rangee->addWidget(compte, 2);
    ChampTexte *montant = ChampTexte::lie(QStringLiteral("montant"), QStringLiteral("Montant"), ligne.montant);
    // A hint for input methods, not a filter: other characters can still be typed, which is why
    // the amount is parsed with a possible failure.
    montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The sum reads the line and not the field, so it relies on the binding made above having
    // already written the new text there.
    connect(montant->champ(), &QLineEdit::textChanged, this, [this] { _actualiserTotaux(); });
    rangee->addWidget(montant, 2);

    // A button group is exclusive by default, so choosing one side releases the other. Its parent
    // is the frame, and it goes with the row.
    auto *sens = new QButtonGroup(cadre);
    for (const bool debit : {true, false}) {
        QPushButton *choix = bouton(debit ? QStringLiteral("debit") : QStringLiteral("credit"),
                                    debit ? QStringLiteral("Débit") : QStringLiteral("Crédit"), Role::chip);
        choix->setCheckable(true);
        choix->setChecked(ligne.debit == debit);
        sens->addButton(choix);
        // Listens to clicked, which setChecked does not emit, so setting the initial side above
        // does not run this handler.
        connect(choix, &QPushButton::clicked, this, [this, &ligne, debit] {
            ligne.debit = debit;
            _actualiserTotaux();
        });
        rangee->addWidget(choix, 0, Qt::AlignBottom);
    }
    // Offered from three lines up, so an entry never falls below two: removing one of three
    // rebuilds the form without these buttons.
    if (_lignes.size() > 2) {
        auto *retirer = new QToolButton;
        retirer->setObjectName(QStringLiteral("retirer"));
        retirer->setToolTip(QStringLiteral("Retirer la ligne"));
        retirer->setIcon(icones::icone(icones::Forme::erreur, QColor::fromRgba(couleurs::gris)));
        retirer->setCursor(Qt::PointingHandCursor);
        connect(retirer, &QToolButton::clicked, this, [this, indice] {
            _lignes.erase(_lignes.begin() + indice);
            reconstruire();
        });
        rangee->addWidget(retirer, 0, Qt::AlignBottom);
    }
    return cadre;
}

// open returns at once, and the choice arrives later through accepted; a cancelled dialog leaves
// _date as it was. With the page as context, the connection ends if the page goes first.
void EcritureManuellePage::_choisirDate()
{
    const DialogueCalendrier choix =
        dialogueCalendrier(this, QStringLiteral("choixDate"), _date, QDate(2020, 1, 1), QDate(2100, 1, 1));
    // The deletion is deferred to the event loop, so the calendar can still be read when accepted
    // is emitted.
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(choix.dialogue, &QDialog::accepted, this, [this, calendrier = choix.calendrier] {
        _date = calendrier->selectedDate();
        _texteDate->setText(QStringLiteral("Date : ") + _date.toString(QStringLiteral("dd/MM/yyyy")));
    });
    choix.dialogue->open();
}

void EcritureManuellePage::_actualiserTotaux()
{
    // Totals of what is typed, an unreadable amount counting nothing.
    qint64 debit = 0;
    qint64 credit = 0;
    for (const auto &ligne : _lignes) {
        const qint64 montant = _monnaie.analyser(ligne->montant).value_or(0);
        qint64 &total = ligne->debit ? debit : credit;
        // A sum that cannot be computed leaves the total at its previous value, so the amount is
        // skipped rather than wrapped around.
        total = CalculMonnaie::essayerSomme(total, montant).value_or(total);
    }
    _totalDebit->setText(QStringLiteral("Débit ") + _monnaie.formater(debit));
    _totalCredit->setText(QStringLiteral("Crédit ") + _monnaie.formater(credit));
    // Equal totals are not enough: an empty form has 0 on both sides and is shown as unbalanced. A
    // debit of 150 against credits of 100 and 50 is balanced.
    const bool equilibree = debit == credit && debit > 0;
    _equilibre->setText(equilibree ? QStringLiteral("Équilibrée") : QStringLiteral("Non équilibrée"));
    _equilibre->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                                  .arg(QColor::fromRgba(equilibree ? couleurs::vert : couleurs::rouge).name()));
}

// Stops at the first unreadable amount, marks its field and sends nothing. The account goes out as
// typed.
void EcritureManuellePage::_valider()
{
    // Clears the mark of an earlier refusal.
    premierRefus(this, {});
    std::vector<LigneEcriture> lignes;
    for (qsizetype indice = 0; indice < qsizetype(_lignes.size()); ++indice) {
        const LigneForm &ligne = *_lignes[indice];
        const auto montant = _monnaie.analyser(ligne.montant);
        if (!montant) {
            // Finds the row by the object names set in _ligne. findChild returns null for an
            // unknown name and the result is used untested, so the names must change in both
            // places together.
            findChild<QWidget *>(QStringLiteral("ligne-%1").arg(indice))
                ->findChild<ChampTexte *>(QStringLiteral("montant"))
                ->refuser(QStringLiteral("Montant invalide."));
            return;
        }
        lignes.push_back({.compte = ligne.compte, .debit = ligne.debit, .montantMineur = *montant});
    }
    const QDate date = _date;
    const QString libelle = _libelle;
    // Closes only on success; after a refusal the form stays open with what was typed.
    if (executer(this, _session, [&] { comptaDe(_session).ecritureManuelle(date, libelle, lignes); },
                 QStringLiteral("Écriture enregistrée.")))
        fermerPage(this);
}
