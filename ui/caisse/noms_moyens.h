#pragma once

#include <QHash>
#include <QString>

class AppDatabase;

// The payment means' names by code, for what shows or prints a sale's
// payments: the sale keeps the code, the user reads the name.
QHash<QString, QString> nomsMoyens(AppDatabase &db);
