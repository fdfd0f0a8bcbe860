#pragma once

#include <QDateTime>

class AppDatabase;

// What a till needs before its first sale: the store "MAG-1" with a session
// opened at that moment, the selling right and cash.
void preparerCaisse(AppDatabase &base, const QDateTime &moment);
