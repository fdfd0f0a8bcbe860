#pragma once

#include <QString>

// What the application asks of the operating system.
class Plateforme
{
public:
    // Opens an http or https address in the system browser; true when the
    // opener was started, without waiting for it to end. Never fails: any
    // problem gives false.
    static bool ouvrirUrl(const QString &adresse);
};
