// The main of tests that make windows: a widgets application first.

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
