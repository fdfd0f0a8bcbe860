#pragma once

#include <QString>

#include <exception>
#include <string>
#include <utility>

// Every refusal the system raises: a stable lower-case code for the code that
// reacts to it, and the French message shown to the user. Header only, so
// that the money arithmetic below the database can raise it too.
class OrvantisException : public std::exception
{
public:
    OrvantisException(QString code, QString message)
        : _code(std::move(code))
        , _message(std::move(message))
        , _what((_code + QStringLiteral(": ") + _message).toStdString())
    {
    }

    const QString &code() const noexcept { return _code; }
    const QString &message() const noexcept { return _message; }
    const char *what() const noexcept override { return _what.c_str(); }

private:
    QString _code;
    QString _message;
    std::string _what;
};
