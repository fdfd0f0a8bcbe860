/*
 * Mounts a small tmpfs over the folder given, then fills it with a single file and frees it by
 * deleting that file. A refused mount is not thrown but kept in _refus, and the destructor then
 * has nothing to unmount. remplir() and liberer() share only the filler's name and never look at
 * _refus, so a test asks refus() before it fills.
 */
#include "tests/support/disque_plein.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

const QString nomRemplissage = QStringLiteral("remplissage");

} // namespace

#ifdef __linux__
DisquePlein::DisquePlein(QString dossier, qint64 taille) : _dossier(std::move(dossier))
{
    const QByteArray options = "size=" + QByteArray::number(taille) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(_dossier).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        != 0)
        _refus = QStringLiteral("montage d'un tmpfs refusé (%1) : essai sur disque plein impossible ici")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

DisquePlein::~DisquePlein()
{
    // MNT_DETACH unmounts even while a file of the tmpfs is still open.
    if (!_refus)
        ::umount2(QFile::encodeName(_dossier).constData(), MNT_DETACH);
}

void DisquePlein::remplir()
{
    const QByteArray chemin = QFile::encodeName(QDir(_dossier).filePath(nomRemplissage));
    const int descripteur = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descripteur < 0)
        return;
    // Smaller and smaller blocks, down to the last page the file system holds.
    const QByteArray bloc(1024 * 1024, 'r');
    // Each size repeats until a write falls short or fails, then is halved, from 1 MiB to 512
    // bytes; O_APPEND puts the next block after whatever a short write left.
    for (qsizetype taille = bloc.size(); taille >= 512; taille /= 2) {
        while (::write(descripteur, bloc.constData(), size_t(taille)) == taille) {
        }
    }
    ::close(descripteur);
}

#else
DisquePlein::DisquePlein(QString dossier, qint64) : _dossier(std::move(dossier))
{
    _refus = QStringLiteral("pas de tmpfs sur ce système : essai sur disque plein impossible ici");
}

DisquePlein::~DisquePlein() = default;

void DisquePlein::remplir() {}
#endif

void DisquePlein::liberer()
{
    QFile::remove(QDir(_dossier).filePath(nomRemplissage));
}
