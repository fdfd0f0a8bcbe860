// The main of the tests that talk to a server: as the plain one, and the
// requests a test left in flight end before the application object goes.

#include "core/api_v1.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int resultat = RUN_ALL_TESTS();
    ApiV1::laisserFinir(std::chrono::seconds(30));
    return resultat;
}
