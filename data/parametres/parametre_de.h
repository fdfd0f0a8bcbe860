#pragma once

#include <QString>

#include <concepts>

class AppDatabase;

// A company setting as its reader wants it: the stored value when it is of
// the reader's type, else the catalogue's default when that is, else the
// reader's own default. Types are strict: 1 is no boolean, 2.0 no integer,
// 58 no text. Read anew at every call.
template<class T>
    requires std::same_as<T, bool> || std::same_as<T, qint64> || std::same_as<T, QString>
T parametreDe(AppDatabase &db, const QString &cle, T defaut);
