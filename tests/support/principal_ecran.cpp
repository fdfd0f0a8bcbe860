// The main of the screen tests: a widgets application with the theme and
// its fonts, and the requests a test left in flight end before it goes.

#include "core/api_v1.h"
#include "socle/widgets/molette_sans_focus.h"
#include "socle/theme/orvantis_theme.h"
#include "documents/theme_pdf.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    appliquerTheme(application, QStringLiteral(ORVANTIS_ASSETS));
    reserverMoletteAuFocus(application);
    ThemePdf::definirDossierAssets(QStringLiteral(ORVANTIS_ASSETS));
    testing::InitGoogleMock(&argc, argv);
    const int resultat = RUN_ALL_TESTS();
    ApiV1::laisserFinir(std::chrono::seconds(30));
    return resultat;
}
