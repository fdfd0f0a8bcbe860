/*
 * Builds the what() text once, as "code: message", from the members, because the parameters have
 * already been moved from.
 */
#include "data/orvantis_exception.h"

OrvantisException::OrvantisException(QString code, QString message)
    : _code(std::move(code))
    , _message(std::move(message))
    , _what((_code + QStringLiteral(": ") + _message).toStdString())
{
}
