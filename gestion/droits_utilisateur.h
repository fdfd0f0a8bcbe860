#pragma once

#include <QSet>
#include <QStringList>

class AppDatabase;

// The signed-in user's permission codes: every code of the local rights
// table, as the server last granted them.
QSet<QString> mesDroits(AppDatabase &db);

// A line guarded by codes is shown when it lists none or the user holds one
// of them, compared as exact texts.
bool autorise(const QStringList &codes, const QSet<QString> &droits);

// Whether the user holds at least one of the codes, read anew at each call.
bool aUnDroit(AppDatabase &db, const QStringList &codes);
// Refuses with "droit_insuffisant" unless aUnDroit.
void exigerDroit(AppDatabase &db, const QStringList &codes);
// Whether the user belongs to the system group, as the last pull said.
bool groupeSysteme(AppDatabase &db);
// What the system group may do without the rights: one of the codes, or
// the group.
bool aUnDroitOuSysteme(AppDatabase &db, const QStringList &codes);
