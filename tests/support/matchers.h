#pragma once

#include "tests/support/impression.h"
#include "data/orvantis_exception.h"

#include <gmock/gmock.h>

// Matches a callable that throws an OrvantisException with that stable code.
inline auto LeveCode(const char *code)
{
    return testing::Throws<OrvantisException>(
        testing::Property(&OrvantisException::code, testing::Eq(QString::fromUtf8(code))));
}
