/*
 * Adds scanned products to the till basket one by one and reports each result on a status line.
 * The scanner hands a code to _code, which looks the product up through the till service, adds it
 * and passes the outcome to _signaler. That method stores the message, its colour and the count,
 * then has _afficher redraw the line and the button from them.
 */
#include "ui/caisse/scan_vente_page.h"

#include "socle/widgets/action_page.h"
#include "ui/caisse/caisse_de.h"
#include "caisse/caisse_exception.h"
#include "caisse/caisse_service.h"
#include "ui/commun/fermer_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_scanner.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "socle/base/traduction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ScanVentePage::ScanVentePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _statut(new QLabel)
    , _terminer(new QPushButton)
{
    setObjectName(QStringLiteral("scanVente"));
    auto *page = new PageTitree(traduction::tr(QStringLiteral("Scanner pour vendre")), this);
    auto *scanner = new OrvantisScanner([this](const QString &code) { _code(code); }, true);
    page->contenu()->addWidget(scanner);
    // Focus given to the page goes on to the scanner, the widget that takes the codes in.
    setFocusProxy(scanner);

    _statut->setObjectName(QStringLiteral("statut"));
    // The line repeats scanned codes and product names; plain text keeps Qt from reading them as
    // markup.
    _statut->setTextFormat(Qt::PlainText);
    _statut->setWordWrap(true);
    _terminer->setObjectName(QStringLiteral("terminer"));
    donnerRole(_terminer, Role::primaire);
    connect(_terminer, &QPushButton::clicked, this, [this] { fermerPage(this); });
    auto *barre = new QWidget;
    barre->setObjectName(QStringLiteral("barreScan"));
    auto *ligne = new QHBoxLayout(barre);
    ligne->setContentsMargins(24, 12, 24, 16);
    ligne->addWidget(_statut, 1);
    ligne->addWidget(_terminer);
    page->layout()->addWidget(barre);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    _afficher();
}

void ScanVentePage::_code(const QString &code)
{
    reussir(this, [&] {
        try {
            CaisseService &caisse = caisseDe(_session);
            const std::optional<ProduitLocal> produit = caisse.parCodeBarres(code);
            // An unknown code is reported in red and leaves both the basket and the count as they
            // were.
            if (!produit) {
                _signaler(QStringLiteral("Code inconnu : ") + code, true);
                return;
            }
            caisse.ajouterAuPanier(produit->uuid());
            _signaler(produit->libelle() + QStringLiteral(" ajouté"), false, true);
        } catch (const CaisseException &refus) {
            // A refusal from the till is shown in its own words; other exceptions pass out to
            // reussir.
            _signaler(refus.message(), true);
        }
    });
}

void ScanVentePage::_signaler(const QString &texte, bool enErreur, bool ajoute)
{
    // Once the page is off screen, neither the message nor the count changes.
    if (!estAffichee(QPointer<QWidget>(this)))
        return;
    _message = texte;
    _enErreur = enErreur;
    // Counts additions, not distinct products: the same code scanned twice adds 2.
    if (ajoute)
        ++_ajoutes;
    _afficher();
}

void ScanVentePage::_afficher()
{
    _statut->setText(_message.value_or(QStringLiteral("Visez un code-barres")));
    _statut->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;")
                               .arg(QColor(_enErreur ? couleurs::rouge : couleurs::vert).name()));
    // After three additions the button reads "Terminer (3)".
    _terminer->setText(_ajoutes == 0 ? QStringLiteral("Fermer")
                                     : QStringLiteral("Terminer (") + QString::number(_ajoutes) + QStringLiteral(")"));
}
