#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

// The category under which this library logs its unexpected failures.
Q_DECLARE_LOGGING_CATEGORY(tracesData)

// What a log line says of a failure: the system's stable code, a JSON
// error's number, else the C++ text. Never a message or a JSON text, which
// may quote a payload.
QString codeEchec(const std::exception &erreur);
