#pragma once

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>

// Local time is Europe/Paris for the test, whose days of 23 and 25 hours
// are the ones a 24-hour step gets wrong; the previous zone comes back after.
class FuseauParis : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _avant = qgetenv("TZ");
        _avaitFuseau = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Paris");
        tzset();
    }
    void TearDown() override
    {
        if (_avaitFuseau)
            qputenv("TZ", _avant);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _avant;
    bool _avaitFuseau = false;
};
