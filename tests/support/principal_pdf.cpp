// The main of the printout tests: fonts and images need a GUI application.

#include "documents/theme_pdf.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    ThemePdf::definirDossierAssets(QStringLiteral(ORVANTIS_ASSETS));
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
