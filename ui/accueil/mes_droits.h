#pragma once

#include <QSet>
#include <QString>

class AppDatabase;

// The signed-in user's permission codes, every row of the local rights table.
QSet<QString> mesDroits(AppDatabase &db);
