#include "app/orvantis_mobile_app.h"

#include "socle/widgets/indicateur_progression.h"
#include "socle/base/langue.h"
#include "app/mise_a_jour_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The pages above the first are told at once, as Qt tells every widget later
// when its own translation changes.
void prevenirDuChangementDeLangue(const Navigateur &pile)
{
    for (int i = 1; i < pile.profondeur(); ++i) {
        QEvent changement(QEvent::LanguageChange);
        QCoreApplication::sendEvent(pile.widget(i), &changement);
    }
}

// The first frame, while the controller reads the secure storage.
QWidget *pageAttente()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("initialisation"));
    auto *disposition = new QVBoxLayout(page);
    disposition->addWidget(new IndicateurProgression, 0, Qt::AlignCenter);
    return page;
}

} // namespace

OrvantisMobileApp::OrvantisMobileApp(SessionController &controleur, FabriquePages pages, QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _pages(std::move(pages))
    , _cadre(new QStackedLayout(this))
    , _navigateur(new Navigateur)
{
    setObjectName(QStringLiteral("racine"));
    setAttribute(Qt::WA_StyledBackground);
    _cadre->addWidget(_navigateur);
    NavigationGlobale::navigateur = _navigateur;
    connect(&_controleur, &SessionController::change, this, [this] { _suivre(); });
    connect(&Langue::instance(), &Langue::changee, this, [this] { _changerDeLangue(); });
    _appliquerLangue();
    _suivre();
}

QWidget *OrvantisMobileApp::_premierePage(EtatApp etat)
{
    if (etat == EtatApp::initialisation)
        return pageAttente();
    return _pages(etat, _controleur);
}

void OrvantisMobileApp::_suivre()
{
    // A page stays while its state does, so that it keeps what the user typed.
    const EtatApp etat = _controleur.etat();
    if (_etatAffiche != etat) {
        _etatAffiche = etat;
        _navigateur->definirPremiere(_premierePage(etat));
    }
    if (_controleur.miseAJourRequise() && !_couverture)
        _couvrir();
}

void OrvantisMobileApp::_couvrir()
{
    if (!_pileCouverture) {
        _pileCouverture = new Navigateur;
        _pileCouverture->setObjectName(QStringLiteral("pileCouverture"));
        _cadre->addWidget(_pileCouverture);
        _cadre->setCurrentWidget(_pileCouverture);
        // From now on every page opened goes above the cover, the first of them
        // the update page its button opens.
        NavigationGlobale::navigateur = _pileCouverture;
    }
    _couverture = new MiseAJourPage(_controleur);
    _pileCouverture->definirPremiere(_couverture);
}

void OrvantisMobileApp::_changerDeLangue()
{
    _appliquerLangue();
    prevenirDuChangementDeLangue(*_navigateur);
    // The first page and the cover are made anew, in the new language.
    _etatAffiche.reset();
    if (_pileCouverture) {
        prevenirDuChangementDeLangue(*_pileCouverture);
        _couvrir();
    }
    _suivre();
}

void OrvantisMobileApp::_appliquerLangue()
{
    const QLocale locale = Langue::instance().locale();
    QLocale::setDefault(locale);
    setLocale(locale);
    QCoreApplication::removeTranslator(&_traductionQt);
    if (_traductionQt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&_traductionQt);
}
