#pragma once

#include "tests/support/impression.h"
#include "data/orvantis_exception.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

// Matches a callable that throws an OrvantisException with that stable code.
inline auto LeveCode(const char *code)
{
    return testing::Throws<OrvantisException>(
        testing::Property(&OrvantisException::code, testing::Eq(QString::fromUtf8(code))));
}

// Matches a callable that throws an OrvantisException with that code and that message.
inline auto LeveRefus(const char *code, const char *message)
{
    return testing::Throws<OrvantisException>(
        testing::AllOf(testing::Property(&OrvantisException::code, testing::Eq(QString::fromUtf8(code))),
                       testing::Property(&OrvantisException::message, testing::Eq(QString::fromUtf8(message)))));
}

// The refusal's code and message; fails the test when the call went through.
inline std::pair<QString, QString> refusDe(const std::function<void()> &appel)
{
    try {
        appel();
    } catch (const OrvantisException &erreur) {
        return {erreur.code(), erreur.message()};
    }
    ADD_FAILURE() << "accepté";
    return {};
}
