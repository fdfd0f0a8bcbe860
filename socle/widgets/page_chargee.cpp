/*
 * Reads a page's data in a coroutine and swaps its body between the spinner, the built content and
 * a failure view. The state goes from attente to chargement, then to pret or echec. The first show
 * queues recharger, which starts _charger; once charger() has succeeded, reconstruire asks the
 * derived class for the body. The retry button takes the same path.
 */
#include "socle/widgets/page_chargee.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <utility>

PageChargee::PageChargee(const QString &titre, QWidget *parent)
    : QWidget(parent)
    , _page(new PageTitree(titre, this))
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    // The spinner stands in from the start, as construireCorps is pure virtual and cannot be
    // called from this constructor.
    _page->remplacerCorps(vueChargement());
}

PageChargee::~PageChargee() = default;

void PageChargee::definirTitre(const QString &titre)
{
    _page->definirTitre(titre);
}

QString PageChargee::texteEchecLecture(const std::exception_ptr &echec) const
{
    return texteEchec(echec);
}

void PageChargee::placerPied(QWidget *pied)
{
    layout()->addWidget(pied);
}

void PageChargee::montrerSansCharger()
{
    // Leaving attente also keeps the first showEvent from starting a read.
    _etat = Etat::pret;
    reconstruire();
}

void PageChargee::reconstruire()
{
    if (_etat == Etat::pret)
        _page->remplacerCorps(construireCorps());
}

void PageChargee::recharger()
{
    // One read at a time: a request made during a read is dropped, not queued.
    if (_etat != Etat::chargement)
        _charger();
}

void PageChargee::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // The first show is recorded even when no read is started, so hiding and showing the page
    // again never reads a second time.
    if (std::exchange(_montree, true) || _etat != Etat::attente)
        return;
    // After this turn, so that the page is drawn before it reads.
    QTimer::singleShot(0, this, [this] { recharger(); });
}

QCoro::Task<> PageChargee::_charger()
{
    const Garde garde = _source.garde();
    // Must be tested before the state changes below: a page in pret keeps its body during the
    // read, while one in attente or echec gets the spinner.
    if (_etat != Etat::pret)
        _page->remplacerCorps(vueChargement());
    _etat = Etat::chargement;
    // recharger does not await this task, so a failure is brought back as a value, null when the
    // read succeeded.
    const std::exception_ptr echec = co_await echecDeTache([&] { return garde(charger()); });
    // The page, or the session it read for, is gone.
    if (echec && estInterruption(echec))
        co_return;
    if (echec) {
        _etat = Etat::echec;
        _montrerEchec(texteEchecLecture(echec));
        co_return;
    }
    // Set before the call, because reconstruire builds nothing in another state.
    _etat = Etat::pret;
    reconstruire();
}

void PageChargee::_montrerEchec(const QString &texte)
{
    auto *vue = new QWidget;
    vue->setObjectName(QStringLiteral("echec"));
    auto *disposition = new QVBoxLayout(vue);
    disposition->addSpacing(48);
    QLabel *message = texteSimple(QStringLiteral("messageEchec"), Role::erreur, texte);
    message->setAlignment(Qt::AlignCenter);
    disposition->addWidget(message);
    auto *reessayer = new QPushButton(QStringLiteral("Réessayer"));
    reessayer->setObjectName(QStringLiteral("reessayer"));
    reessayer->setCursor(Qt::PointingHandCursor);
    connect(reessayer, &QPushButton::clicked, this, [this] { recharger(); });
    disposition->addWidget(reessayer, 0, Qt::AlignHCenter);
    _page->remplacerCorps(vue);
}
