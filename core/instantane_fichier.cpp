/*
 * Reads a whole file into memory at construction and later puts that content back on disk. An
 * absent file leaves the bytes unset, so restoring can tell it from an empty one. A failed open,
 * delete or write throws an OrvantisException.
 */
#include "core/instantane_fichier.h"

#include "data/orvantis_exception.h"

#include <QFile>
#include <QSaveFile>

namespace {

[[noreturn]] void echec(const QString &action, const QString &chemin, const QString &raison)
{
    throw OrvantisException(QStringLiteral("fichier_base"),
                            QStringLiteral("Impossible de %1 « %2 » : %3").arg(action, chemin, raison));
}

} // namespace

InstantaneFichier::InstantaneFichier(QString chemin) : _chemin(std::move(chemin))
{
    QFile fichier(_chemin);
    if (!fichier.exists())
        return;
    if (!fichier.open(QIODevice::ReadOnly))
        echec(QStringLiteral("lire"), _chemin, fichier.errorString());
    _octets = fichier.readAll();
}

void InstantaneFichier::restaurer() const
{
    if (!_octets) {
        QFile fichier(_chemin);
        if (fichier.exists() && !fichier.remove())
            echec(QStringLiteral("supprimer"), _chemin, fichier.errorString());
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves the current file as it was.
    QSaveFile fichier(_chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(*_octets) < 0 || !fichier.commit())
        echec(QStringLiteral("écrire"), _chemin, fichier.errorString());
}
