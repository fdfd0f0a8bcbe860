/*
 * Displays generated label bytes in a PDF preview and offers to print or share them. The
 * constructor keeps the bytes and the page layout, gives both to the preview, and wires each
 * button through lancerAction to _imprimer or _partager. Both create the output task and hand it
 * to sortir, which waits for its end and reports a failure.
 */
#include "ui/etiquettes/apercu_etiquettes_page.h"

#include "socle/widgets/action_page.h"
#include "ui/commun/apercu_pdf.h"
#include "ui/commun/sortie_document.h"
#include "ui/etiquettes/echec_etiquettes.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs a print or a share; a failure says so on the page, when it is still there.
QCoro::Task<> sortir(QPointer<QWidget> page, QCoro::Task<> sortie)
{
    // The failure comes back as a value instead of leaving this coroutine, so it can be shown here
    // with the label wording.
    const std::exception_ptr echec = co_await echecDeTache([&] { return std::move(sortie); });
    // The page can be closed during the wait; its QPointer is then null and the failure is
    // dropped.
    if (echec && page)
        signalerEchecEtiquettes(page, echec);
}

} // namespace

ApercuEtiquettesPage::ApercuEtiquettesPage(QByteArray octets, QPageLayout format, QWidget *parent)
    : QWidget(parent)
    , _octets(std::move(octets))
    , _format(std::move(format))
{
    setObjectName(QStringLiteral("apercuEtiquettes"));
    auto *page = new PageTitree(QStringLiteral("Aperçu des étiquettes"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    // Built from the members, since the parameters octets and format were moved from in the
    // initialiser list.
    auto *apercu = new ApercuPdf(_octets, _format);
    apercu->setObjectName(QStringLiteral("apercuPdf"));
    apercu->setMinimumHeight(360);
    auto *imprimer = new QPushButton(icones::icone(icones::Forme::imprimer, QColor(couleurs::surCouleur)), QStringLiteral("Imprimer"));
    imprimer->setObjectName(QStringLiteral("imprimer"));
    donnerRole(imprimer, Role::primaire);
    connect(imprimer, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _imprimer(); }); });
    auto *partager = new QPushButton(icones::icone(icones::Forme::partager, QColor(couleurs::marine)),
                                     QStringLiteral("Partager"));
    partager->setObjectName(QStringLiteral("partager"));
    partager->setToolTip(QStringLiteral("Partager le PDF"));
    donnerRole(partager, Role::contour);
    connect(partager, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _partager(); }); });
    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addWidget(partager, 1);
    actions->addWidget(imprimer, 1);

    // The pages fill the height left; the actions stay under them.
    page->contenu()->setAlignment(Qt::Alignment());
    page->contenu()->addWidget(apercu, 1);
    page->contenu()->addLayout(actions);
}

QCoro::Task<> ApercuEtiquettesPage::_imprimer()
{
    // Not a coroutine itself: it returns the task of sortir, which lancerAction receives.
    return sortir(this, imprimerPdf(this, _octets, _format, QStringLiteral("Étiquettes produits")));
}

QCoro::Task<> ApercuEtiquettesPage::_partager()
{
    const Partage partage{_octets, QStringLiteral("etiquettes.pdf"), QString(), QStringLiteral("Étiquettes produits")};
    return sortir(this, partager(this, partage));
}
