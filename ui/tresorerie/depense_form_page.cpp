/*
 * Enters a new expense and closes itself once it is saved. charger reads the categories and the
 * currency, then construireCorps builds the fields from them. What the user enters is mirrored in
 * _type, _montantSaisi, _jour and _mode rather than left in the widgets alone, so a body built
 * again starts from the same values. That matters after the detour to the categories page, when
 * showEvent asks for a reload.
 */
#include "ui/tresorerie/depense_form_page.h"

#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/depenses_service.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/commun/champ_date.h"
#include "ui/tresorerie/categories_depense_page.h"
#include "ui/commun/puces_choix.h"
#include "ui/tresorerie/reglements_de.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <utility>
#include <QPushButton>
#include <QVBoxLayout>

DepenseFormPage::DepenseFormPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Nouvelle dépense"), parent)
    , _session(session)
    , _jour(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
{
    setObjectName(QStringLiteral("depenseForm"));
}

QCoro::Task<> DepenseFormPage::charger()
{
    _recharger();
    _monnaie = monnaieSession(_session);
    co_return;
}

// Needs an open database, as the pointer is dereferenced without a test.
void DepenseFormPage::_recharger()
{
    AppDatabase &db = *_session.db();
    const auto &types = db.typesDepenseLocaux();
    _types = db.selectionner(types, {.ordre = {types.libelle().croissant()}});
}

QWidget *DepenseFormPage::construireCorps()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);

    disposition->addWidget(texteSimple(QStringLiteral("libelleCategorie"), Role::petit, QStringLiteral("Catégorie *")));
    _categorie = new QComboBox;
    _categorie->setObjectName(QStringLiteral("categorie"));
    // The blank first entry carries no data and stands for "no category chosen", so nothing is
    // preselected on a new expense.
    _categorie->addItem(QString());
    for (const TypeDepenseLocal &t : _types)
        _categorie->addItem(t.libelle(), t.uuid());
    // Finds the earlier choice by uuid. With two categories they sit at indexes 1 and 2; if the
    // chosen one is gone, findData gives -1, _type is cleared and index 0, the blank entry, is
    // selected.
    const int choisi = _type ? _categorie->findData(*_type) : -1;
    if (choisi < 0)
        _type.reset();
    _categorie->setCurrentIndex(std::max(choisi, 0));
    // Connected after the index is set, so filling the list does not overwrite _type. The blank
    // entry yields an invalid QVariant, which becomes nullopt.
    connect(_categorie, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant uuid = _categorie->itemData(index);
        _type = uuid.isValid() ? std::optional(uuid.toString()) : std::nullopt;
    });
    disposition->addWidget(_categorie);
    if (_types.empty()) {
        QPushButton *creer = boutonRole(QStringLiteral("creerCategorie"), QStringLiteral("Créer une catégorie d'abord"),
                                        Role::texte);
        creer->setIcon(icones::icone(icones::Forme::ajout, QColor(couleurs::marine)));
        connect(creer, &QPushButton::clicked, this, [this] {
            // Raised before the other page is pushed, so that the show event on return finds it
            // set.
            _retourCategories = true;
            NavigationGlobale::empiler(new CategoriesDepensePage(_session));
        });
        disposition->addWidget(creer);
    }

    _montant = new ChampTexte(QStringLiteral("Montant (") + _monnaie.symbole() + QStringLiteral(") *"));
    _montant->setObjectName(QStringLiteral("montant"));
    _montant->champ()->setText(_montantSaisi);
    // Keeps the raw text, not a parsed amount, so even an unfinished entry is put back as typed.
    connect(_montant->champ(), &QLineEdit::textChanged, this, [this](const QString &texte) { _montantSaisi = texte; });
    disposition->addWidget(_montant);

    // The date has a container of its own so that _placerDate can replace the field without
    // rebuilding the form.
    auto *date = new QWidget;
    _date = new QVBoxLayout(date);
    _date->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(date);
    _placerDate();

    disposition->addWidget(texteSimple(QStringLiteral("libellePaiement"), Role::petit, QStringLiteral("Paiement")));
    std::vector<std::pair<QString, QString>> modes;
    for (const ModeDepense &m : DepensesService::modes())
        modes.emplace_back(m.code, m.libelle);
    disposition->addWidget(pucesChoix(modes, _mode, [this](const QString &code) { _mode = code; }));

    QPushButton *enregistrer = boutonRole(QStringLiteral("enregistrer"), QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, [this] { _enregistrer(); });
    disposition->addWidget(enregistrer);
    _montant->champ()->setFocus();
    return formulaire;
}

void DepenseFormPage::showEvent(QShowEvent *evenement)
{
    // The flag is read and cleared in one step below, so one visit to the categories causes one
    // reload, and the first display or any other return causes none.
    PageChargee::showEvent(evenement);
    // Back from the categories page, the new categories are offered.
    if (std::exchange(_retourCategories, false))
        recharger();
}

// Replaces the date field with one showing _jour; it also serves for the first placement, when the
// layout is empty and the loop does nothing.
void DepenseFormPage::_placerDate()
{
    while (QLayoutItem *ancien = _date->takeAt(0)) {
        // Deletion is deferred because this method is also called from the old field's own
        // callback, and deleting that field at once would destroy it while it is still running.
        // The layout item is not a QObject and is deleted directly.
        ancien->widget()->deleteLater();
        delete ancien;
    }
    auto *champ = new ChampDate(QStringLiteral("Date de la dépense"), _jour,
                                [this](const QString &jour) {
                                    _jour = jour;
                                    _placerDate();
                                },
                                std::nullopt, true);
    champ->setObjectName(QStringLiteral("dateDepense"));
    _date->addWidget(champ);
}

void DepenseFormPage::_enregistrer()
{
    // An unreadable text gives no value and is refused with the same message as zero or a negative
    // amount; 1 is the smallest value accepted. Past this check *montant can be dereferenced.
    const std::optional<qint64> montant = _monnaie.analyser(_montant->champ()->text());
    if (!controlerChamps(this, {{_montant, !montant || *montant < 1, QStringLiteral("Saisissez un montant supérieur à zéro.")}}))
        return;
    // Checked second, so a wrong amount is reported before a missing category.
    if (!_type) {
        afficherSnack(this, QStringLiteral("Choisissez une catégorie."), Role::erreur);
        return;
    }
    const QString type = *_type;
    const QString jour = _jour;
    const QString mode = _mode;
    SessionController &session = _session;
    // The page closes only when executer reports success; otherwise it stays open with the entry
    // intact.
    if (executer(this, session, [&] { depensesDe(session).creerDepense(jour, mode, *montant, type); },
                 QStringLiteral("Dépense enregistrée.")))
        fermerPage(this);
}
