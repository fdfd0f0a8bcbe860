/*
 * Wraps a scanner widget in a titled page and, once a code is read, emits it and closes the page.
 */
#include "ui/commun/scanner_page.h"

#include "ui/commun/fermer_page.h"
#include "socle/widgets/orvantis_scanner.h"
#include "socle/widgets/page_titree.h"

#include <QVBoxLayout>

ScannerPage::ScannerPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scanner"));
    auto *page = new PageTitree(QStringLiteral("Scanner un code-barres"), this);
    auto *scanner = new OrvantisScanner(
        [this](const QString &code) {
            // Emitted before closing, so directly connected receivers run first.
            Q_EMIT codeLu(code);
            fermerPage(this);
        },
        false);
    page->contenu()->addWidget(scanner);
    // Focus given to the page goes on to the scanner.
    setFocusProxy(scanner);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
}
