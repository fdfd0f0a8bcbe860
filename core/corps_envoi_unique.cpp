/*
 * Serves bytes from memory with its own read position; the first byte copied out bars any later
 * move backwards.
 */
#include "core/corps_envoi_unique.h"

#include <cstring>

CorpsEnvoiUnique::CorpsEnvoiUnique(QByteArray octets) : _octets(std::move(octets))
{
    // Unbuffered, so QIODevice does not read ahead and _entame follows what the caller really
    // takes.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool CorpsEnvoiUnique::seek(qint64 position)
{
    if ((_entame && position < _position) || !QIODevice::seek(position))
        return false;
    _position = position;
    return true;
}

qint64 CorpsEnvoiUnique::readData(char *donnees, qint64 taille)
{
    const qint64 lus = qMin(taille, _octets.size() - _position);
    if (lus <= 0)
        return 0;
    std::memcpy(donnees, _octets.constData() + _position, size_t(lus));
    _position += lus;
    _entame = true;
    return lus;
}
