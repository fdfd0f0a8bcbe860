/*
 * Lets the user pick a display currency among the company's active ones and stores the choice. The
 * first show starts _charger, which fills _base, _devises and _choisi together; a pick goes
 * through _choisir, which stores the code before changing _choisi. Both end in _reconstruire,
 * which redraws the line from those fields and also runs on a language change. The work is
 * asynchronous, so the widget is checked again after each wait.
 */
#include "ui/selecteurs/selecteur_devise_affichage.h"

#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/commun/devise_affichage.h"
#include "socle/base/langue.h"
#include "ui/selecteurs/ligne_reglage.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "core/secrets.h"
#include "session/session_controller.h"
#include "data/tables/referentiels.h"
#include "data/tables/societe.h"
#include "socle/base/traduction.h"

#include <QComboBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>

SelecteurDeviseAffichage::SelecteurDeviseAffichage(SessionController &controleur, Secrets &secrets, QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _secrets(secrets)
    , _ligne(new LigneReglage(icones::Forme::echangeDevise))
    , _liste(new QComboBox)
{
    setObjectName(QStringLiteral("selecteurDeviseAffichage"));
    _liste->setObjectName(QStringLiteral("devises"));
    // activated comes from the user's pick alone, so filling the list or setting its index from
    // code does not store anything.
    connect(_liste, &QComboBox::activated, this, &SelecteurDeviseAffichage::_choisir);
    _ligne->placerControle(_liste);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_ligne);
    connect(&Langue::instance(), &Langue::changee, this, &SelecteurDeviseAffichage::_reconstruire);
    _reconstruire();
}

void SelecteurDeviseAffichage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // A widget is shown again each time the user comes back to it; the load is started for the
    // first time only.
    if (std::exchange(_montre, true))
        return;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { lancerAction(this, [this] { return _charger(); }); });
}

QCoro::Task<> SelecteurDeviseAffichage::_charger()
{
    const QPointer<QWidget> soi(this);
    AppDatabase *db = _controleur.db();
    if (!db)
        co_return;
    // The local tables are read before the wait, and the results go into members only after it, so
    // the fields change in one go.
    Monnaie base = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    std::vector<DeviseActive> devises = devisesActives(*db, db->devisesLocales());
    const std::optional<DeviseActive> active = co_await deviseAffichageActive(_controleur, _secrets);
    // The widget may have been destroyed during the wait, which empties the QPointer; no member
    // may be touched before this test.
    if (!estAffichee(soi))
        co_return;
    // With no display currency in force, the base currency counts as the choice.
    _choisi = active ? active->code() : base.code();
    _base = std::move(base);
    _devises = std::move(devises);
    const QSignalBlocker silence(_liste);
    _liste->clear();
    for (const DeviseActive &devise : _devises)
        _liste->addItem(devise.code() + QStringLiteral(" (") + devise.symbole() + u')', devise.code());
    _reconstruire();
}

void SelecteurDeviseAffichage::_choisir(int index)
{
    // The code is read at once, because an index means nothing any more if the list is refilled
    // during the wait.
    const QString code = _liste->itemData(index).toString();
    lancerAction(this, [this, code, soi = QPointer<QWidget>(this)]() -> QCoro::Task<> {
        // Whether it was stored or not, the list shows the choice in force.
        const auto montrer = qScopeGuard([this, soi] {
            if (estAffichee(soi))
                _reconstruire();
        });
        // If this throws, _choisi keeps the old code and the guard puts the list back on it.
        co_await _secrets.definirDeviseAffichage(code);
        if (estAffichee(soi))
            _choisi = code;
    });
}

void SelecteurDeviseAffichage::_reconstruire()
{
    // Only the inner line is hidden. Hiding the selector itself would hold back the showEvent that
    // starts the load, and the list would stay empty.
    _ligne->setVisible(_devises.size() >= 2);
    _ligne->definirTitre(traduction::tr(QStringLiteral("Devise d'affichage")));
    const auto choisie = std::find_if(_devises.begin(), _devises.end(),
                                      [this](const DeviseActive &devise) { return devise.code() == _choisi; });
    // A chosen code that is no longer among the active currencies is also presented as the base
    // currency, since there is no rate to show.
    if (_choisi == _base.code() || choisie == _devises.end()) {
        _ligne->definirSousTitre(traduction::tr(QStringLiteral("Devise de base")));
    } else {
        const QString taux = _base.formater(_base.depuisServeur(nlohmann::ordered_json(choisie->taux())));
        _ligne->definirSousTitre(traduction::tr(QStringLiteral("Taux du jour : 1 {code} = {taux}"),
                                                {{QStringLiteral("code"), _choisi}, {QStringLiteral("taux"), taux}}));
    }
    const QSignalBlocker silence(_liste);
    // findData gives -1 for a code that is not in the list, which leaves the box without a
    // selection.
    _liste->setCurrentIndex(_liste->findData(_choisi));
}
