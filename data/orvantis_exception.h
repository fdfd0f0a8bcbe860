#pragma once

#include <QString>

#include <exception>
#include <string>

// Every refusal the system raises: a stable lower-case code for the code that
// reacts to it, and the French message shown to the user.
class OrvantisException : public std::exception
{
public:
    OrvantisException(QString code, QString message);

    const QString &code() const noexcept { return _code; }
    const QString &message() const noexcept { return _message; }
    const char *what() const noexcept override { return _what.c_str(); }

private:
    QString _code;
    QString _message;
    std::string _what;
};
