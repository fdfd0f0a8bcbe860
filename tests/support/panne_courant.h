#pragma once

#include <QProcessEnvironment>
#include <QString>

// A power cut for the child processes of the kill tests. Under SQLite (and so
// under the SQLCipher codec, at the level of the files), a VFS over the
// default one remembers what each file was written since its last sync and
// which names each folder gained or lost since the folder's last sync, as the
// unix VFS syncs folders. At the cut, the n-th change the child asks of the
// disk (a write, a truncation, a sync, a creation or a deletion), it leaves
// every file as a power failing at that moment could: each write not yet
// synced kept, lost or torn at 512-byte sectors, each name not yet synced
// undone; then the child dies at once, by SIGKILL, before that change.
//
// The child installs it first thing; the parent asks for it by
// environnementPanneCourant. The same seed and rank give the same fates. A
// child that ends before its cut writes "changements <n>" on its output, the
// number of changes it asked.
inline constexpr const char *variablePanneCourant = "ORVANTIS_PANNE";

// In the child, before any database is opened: nothing when the variable is
// unset, so that the child serves the plain kill tests too.
void installerPanneCourant();

// The environment of a child that is cut at its rang-th change (from 1),
// with fates drawn from graine.
inline QProcessEnvironment environnementPanneCourant(unsigned graine, int rang)
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QString::fromLatin1(variablePanneCourant), QStringLiteral("%1 %2").arg(graine).arg(rang));
    return environnement;
}
