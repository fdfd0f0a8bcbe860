#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest print Qt texts and any row or companion through its text
// form when an assertion fails.
inline void PrintTo(const QString &texte, std::ostream *flux)
{
    *flux << '"' << texte.toStdString() << '"';
}

template<class T>
    requires requires(const T &v) { { v.toString() } -> std::convertible_to<QString>; }
void PrintTo(const T &valeur, std::ostream *flux)
{
    *flux << valeur.toString().toStdString();
}
