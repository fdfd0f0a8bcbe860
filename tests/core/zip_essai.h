/*
 * Writes a ZIP archive in memory, byte by byte, with zlib for the compression and the checksums.
 * For each entry the local header and data go to the archive while the matching directory record
 * goes to a second buffer, appended after the last entry.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <zlib.h>

// One entry of a test archive; a name ending in "/" is a folder.
struct EntreeZipEssai
{
    QString nom;
    QByteArray contenu{};
    // When false, the content is stored as it is.
    bool compresser = true;
};

// Builds a ZIP archive as a packer would: local headers, data, central
// directory, end record. Names are written as UTF-8.
inline QByteArray zipEssai(const QList<EntreeZipEssai> &entrees)
{
    // ZIP numbers are little-endian: 0x0800 is written as 00 then 08.
    const auto ajouter16 = [](QByteArray &o, quint16 v) { o.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto ajouter32 = [&](QByteArray &o, quint32 v) { ajouter16(o, quint16(v & 0xFFFF)); ajouter16(o, quint16(v >> 16)); };
    QByteArray archive;
    QByteArray central;
    for (const EntreeZipEssai &entree : entrees) {
        const QByteArray nom = entree.nom.toUtf8();
        // Empty content, a folder's for instance, is stored, with both sizes at 0.
        const bool compresse = entree.compresser && !entree.contenu.isEmpty();
        QByteArray donnees = entree.contenu;
        if (compresse) {
            z_stream flux{};
            // Negative window bits give raw deflate data, without the zlib header that ZIP entries
            // do not have.
            deflateInit2(&flux, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            // deflateBound gives the worst-case size, so one call with Z_FINISH is enough.
            donnees.resize(qsizetype(deflateBound(&flux, uLong(entree.contenu.size()))));
            flux.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(entree.contenu.constData()));
            flux.avail_in = uInt(entree.contenu.size());
            flux.next_out = reinterpret_cast<Bytef *>(donnees.data());
            flux.avail_out = uInt(donnees.size());
            deflate(&flux, Z_FINISH);
            donnees.resize(qsizetype(flux.total_out));
            deflateEnd(&flux);
        }
        // Taken over the uncompressed content, as ZIP requires.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(entree.contenu.constData()),
                                          uInt(entree.contenu.size())));
        // Read before the local header is added, because the directory record must point at that
        // header.
        const quint32 position = quint32(archive.size());
        const auto entete = [&](QByteArray &o, bool centrale) {
            ajouter32(o, centrale ? 0x02014b50 : 0x04034b50);
            if (centrale)
                ajouter16(o, 20);
            ajouter16(o, 20);
            ajouter16(o, 0x0800);
            ajouter16(o, compresse ? 8 : 0);
            ajouter32(o, 0);
            ajouter32(o, crc);
            ajouter32(o, quint32(donnees.size()));
            ajouter32(o, quint32(entree.contenu.size()));
            ajouter16(o, quint16(nom.size()));
            ajouter16(o, 0);
            if (centrale) {
                ajouter16(o, 0);
                ajouter16(o, 0);
                ajouter16(o, 0);
                ajouter32(o, 0);
                ajouter32(o, position);
            }
            o.append(nom);
        };
        entete(archive, false);
        archive.append(donnees);
        entete(central, true);
    }
    // The end record needs where the directory starts, so this is read before appending it.
    const quint32 debut = quint32(archive.size());
    archive.append(central);
    ajouter32(archive, 0x06054b50);
    ajouter16(archive, 0);
    ajouter16(archive, 0);
    ajouter16(archive, quint16(entrees.size()));
    ajouter16(archive, quint16(entrees.size()));
    ajouter32(archive, quint32(central.size()));
    ajouter32(archive, debut);
    ajouter16(archive, 0);
    return archive;
}
