/*
 * Offers French and English as two joined buttons and applies the one clicked. A click only asks
 * Langue to change; the buttons take their new look when Langue signals the change, which runs
 * _reconstruire. A change made elsewhere follows the same path, so there is a single place where
 * the line is redrawn.
 */
#include "ui/selecteurs/selecteur_langue.h"

#include "socle/widgets/action_page.h"
#include "socle/base/langue.h"
#include "ui/selecteurs/ligne_reglage.h"
#include "socle/theme/orvantis_theme.h"
#include "core/secrets.h"
#include "socle/base/traduction.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *segment(const QString &code, const QString &libelle, QButtonGroup *groupe)
{
    auto *bouton = new QPushButton(libelle);
    bouton->setObjectName(code);
    bouton->setCheckable(true);
    bouton->setCursor(Qt::PointingHandCursor);
    // A button group is exclusive by default: checking one language unchecks the other.
    groupe->addButton(bouton);
    return bouton;
}

} // namespace

SelecteurLangue::SelecteurLangue(Secrets &secrets, QWidget *parent)
    : QWidget(parent)
    , _secrets(secrets)
    , _ligne(new LigneReglage(icones::Forme::langue))
{
    setObjectName(QStringLiteral("selecteurLangue"));
    auto *groupe = new QButtonGroup(this);
    _francais = segment(QStringLiteral("fr"), QStringLiteral("Français"), groupe);
    _anglais = segment(QStringLiteral("en"), QStringLiteral("English"), groupe);
    // The object name doubles as the language code, here and in _reconstruire, so renaming a
    // button would break the choice.
    for (QPushButton *bouton : {_francais, _anglais})
        connect(bouton, &QPushButton::clicked, this, [this, bouton] { _choisir(bouton->objectName()); });

    auto *segments = new QWidget;
    auto *rangee = new QHBoxLayout(segments);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    rangee->addWidget(_francais);
    rangee->addWidget(_anglais);
    _ligne->placerControle(segments);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_ligne);

    connect(&Langue::instance(), &Langue::changee, this, &SelecteurLangue::_reconstruire);
    _reconstruire();
}

// The lambda captures the secrets rather than this, so the change does not rely on the selector
// still being there.
void SelecteurLangue::_choisir(const QString &code)
{
    // The language tells every screen, this one included, once it has changed.
    lancerAction(this, [code, &secrets = _secrets] { return Langue::instance().definir(code, secrets); });
}

void SelecteurLangue::_reconstruire()
{
    _ligne->definirTitre(traduction::tr(QStringLiteral("Langue de l'application")));
    const QString &code = Langue::instance().code();
    for (QPushButton *bouton : {_francais, _anglais}) {
        const bool choisi = bouton->objectName() == code;
        // Qt ignores unchecking the checked button of an exclusive group. Going from "fr" to "en",
        // the first pass leaves French checked and the second, by checking English, releases it.
        bouton->setChecked(choisi);
        donnerRole(bouton, choisi ? Role::primaire : Role::contour);
    }
}
