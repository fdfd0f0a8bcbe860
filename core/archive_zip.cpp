/*
 * Unpacks a ZIP archive starting from its end: the end record gives the place of the central
 * directory, whose records become a list of entries, and each entry's data is then found through
 * its local header. Names, flags, methods and declared sizes are judged from the directory alone,
 * before the first output file is created. Failures throw through refuser; one met while unpacking
 * leaves the files already written on disk. The archive's QFile is shared and its read position
 * moves, so each read of a new place seeks first.
 */
#include "core/archive_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <zlib.h>

#include <array>
#include <numeric>

namespace {

constexpr quint32 signatureFin = 0x06054b50;
constexpr quint32 signatureCentrale = 0x02014b50;
constexpr quint32 signatureLocale = 0x04034b50;
// Fixed part of the end record; an archive comment of up to 0xFFFF bytes may follow it.
constexpr qint64 tailleFin = 22;
constexpr qint64 tailleTampon = 64 * 1024;

struct Entree
{
    QString nom;
    quint16 methode = 0;
    quint16 drapeaux = 0;
    quint32 crc = 0;
    quint32 tailleCompressee = 0;
    quint32 tailleReelle = 0;
    quint32 position = 0;
};

[[noreturn]] void refuser(const QString &message)
{
    throw ArchiveZipException(message);
}

// Little-endian: bytes 34 12 give 0x1234. Each byte passes through quint8 because a signed char of
// 0x80 or more would spread its sign over the high byte. The caller must ensure that i + 1 is
// inside the array.
quint16 lire16(const QByteArray &octets, qsizetype i)
{
    return quint16(quint8(octets[i]) | quint8(octets[i + 1]) << 8);
}

quint32 lire32(const QByteArray &octets, qsizetype i)
{
    return quint32(lire16(octets, i)) | quint32(lire16(octets, i + 2)) << 16;
}

// Returns exactly the bytes asked for or throws, so callers can index the result up to that size
// without another check.
QByteArray lireA(QFile &fichier, qint64 position, qint64 taille)
{
    if (!fichier.seek(position))
        refuser(QStringLiteral("Archive ZIP illisible."));
    const QByteArray octets = fichier.read(taille);
    if (octets.size() != taille)
        refuser(QStringLiteral("Archive ZIP tronquée."));
    return octets;
}

// The central directory's end lies in the last 64 KiB + 22 bytes.
QByteArray finRepertoire(QFile &fichier)
{
    const qint64 taille = fichier.size();
    if (taille < tailleFin)
        refuser(QStringLiteral("Archive ZIP illisible."));
    // A file of 100000 bytes is read from 34443 onwards; one shorter than 65557 bytes is read
    // whole.
    const qint64 debut = qMax<qint64>(0, taille - tailleFin - 0xFFFF);
    const QByteArray queue = lireA(fichier, debut, taille - debut);
    // Searching backwards finds the last signature first. Starting a full record before the end
    // guarantees that a match has all its fields behind it.
    for (qsizetype i = queue.size() - tailleFin; i >= 0; --i) {
        if (lire32(queue, i) == signatureFin)
            return queue.mid(i, tailleFin);
    }
    refuser(QStringLiteral("Archive ZIP illisible."));
}

// "CON", "aux.txt", "NUL.tar.gz", "com1 .dll": Windows opens the device.
bool nomReserveWindows(const QString &morceau)
{
    // The pattern must match all of the text before the first dot, trailing spaces included:
    // "NUL.tar.gz" is tested as "NUL" and refused, while "CONSOLE" passes.
    static const QRegularExpression reserve(
        QRegularExpression::anchoredPattern(QStringLiteral("(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³]|CONIN\\$|CONOUT\\$) *")),
        QRegularExpression::CaseInsensitiveOption);
    return reserve.match(morceau.section(QLatin1Char('.'), 0, 0)).hasMatch();
}

QString nomSur(const QByteArray &brut, quint16 drapeaux)
{
    // Bit 0x0800 marks a UTF-8 name in the ZIP format. Backslashes are turned into slashes before
    // the split, so "..\x" is caught just like "../x".
    QString nom = (drapeaux & 0x0800) ? QString::fromUtf8(brut) : QString::fromLatin1(brut);
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList morceaux = nom.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The leading slash is looked for in the name itself, since the split drops empty pieces. A
    // colon would allow a drive such as "C:x". Any ".." is refused, even in "a/../b", which would
    // stay inside the folder.
    if (nom.startsWith(QLatin1Char('/')) || nom.contains(QLatin1Char(':')) || morceaux.contains(QStringLiteral(".."))
        || morceaux.isEmpty())
        refuser(QStringLiteral("Archive ZIP refusée : nom d'entrée dangereux (%1).").arg(nom));
    for (const QString &morceau : morceaux) {
        if (nomReserveWindows(morceau))
            refuser(QStringLiteral("Archive ZIP refusée : nom réservé par Windows (%1).").arg(nom));
        // Windows drops them, so the file would land under another name.
        if (morceau.endsWith(QLatin1Char('.')) || morceau.endsWith(QLatin1Char(' ')))
            refuser(QStringLiteral("Archive ZIP refusée : nom terminé par un point ou une espace (%1).").arg(nom));
    }
    // A trailing slash is kept: extraireZip recognises folder entries by it.
    return nom;
}

// Windows would write both names, or a file and a folder, at one place.
void refuserCasseDoublee(const QList<Entree> &entrees)
{
    // Maps each case-folded path to its first spelling, parent folders included. After
    // "Docs/a.txt", the entry "docs/b.txt" is refused at its first piece. The same spelling met
    // again is accepted, as entries sharing a folder need.
    QHash<QString, QString> vus;
    for (const Entree &entree : entrees) {
        QString chemin;
        for (const QString &morceau : entree.nom.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            chemin += (chemin.isEmpty() ? QString() : QStringLiteral("/")) + morceau;
            const QString plie = chemin.toCaseFolded();
            const auto deja = vus.constFind(plie);
            if (deja == vus.constEnd())
                vus.insert(plie, chemin);
            else if (*deja != chemin)
                refuser(QStringLiteral("Archive ZIP refusée : deux noms ne diffèrent que par la casse (%1 et %2).")
                            .arg(*deja, chemin));
        }
    }
}

QList<Entree> repertoire(QFile &fichier)
{
    const QByteArray fin = finRepertoire(fichier);
    const quint16 nombre = lire16(fin, 10);
    const quint32 taille = lire32(fin, 12);
    const quint32 debut = lire32(fin, 16);
    // A field with all bits set means that the real value is in a ZIP64 record, which is not read
    // here.
    if (nombre == 0xFFFF || taille == 0xFFFFFFFF || debut == 0xFFFFFFFF)
        refuser(QStringLiteral("Archive ZIP64 non prise en charge."));
    const QByteArray octets = lireA(fichier, debut, taille);
    QList<Entree> entrees;
    qsizetype i = 0;
    for (int n = 0; n < nombre; ++n) {
        // Must come before the field reads below, which reach up to byte i + 45.
        if (i + 46 > octets.size() || lire32(octets, i) != signatureCentrale)
            refuser(QStringLiteral("Archive ZIP illisible."));
        Entree entree;
        entree.drapeaux = lire16(octets, i + 8);
        entree.methode = lire16(octets, i + 10);
        entree.crc = lire32(octets, i + 16);
        entree.tailleCompressee = lire32(octets, i + 20);
        entree.tailleReelle = lire32(octets, i + 24);
        const quint16 longueurNom = lire16(octets, i + 28);
        // Name, extra field and comment follow the 46 fixed bytes. With a 9-byte name and nothing
        // else, the next record starts 55 bytes further on.
        const qsizetype suite = longueurNom + lire16(octets, i + 30) + lire16(octets, i + 32);
        entree.position = lire32(octets, i + 42);
        // Needed before taking the name, because mid() would quietly return a shorter one.
        if (i + 46 + suite > octets.size())
            refuser(QStringLiteral("Archive ZIP illisible."));
        entree.nom = nomSur(octets.mid(i + 46, longueurNom), entree.drapeaux);
        if (entree.drapeaux & 0x0001)
            refuser(QStringLiteral("Archive ZIP chiffrée non prise en charge."));
        if (entree.methode != 0 && entree.methode != Z_DEFLATED)
            refuser(QStringLiteral("Méthode de compression non prise en charge (%1).").arg(entree.methode));
        if (entree.tailleCompressee == 0xFFFFFFFF || entree.tailleReelle == 0xFFFFFFFF
            || entree.position == 0xFFFFFFFF)
            refuser(QStringLiteral("Archive ZIP64 non prise en charge."));
        entrees.append(entree);
        i += 46 + suite;
    }
    return entrees;
}

// Copies or inflates one entry into the file, checking its size and CRC.
void extraireEntree(QFile &archive, const Entree &entree, QFile &sortie)
{
    // Only the signature and the two lengths are taken from the local header. Sizes and CRC come
    // from the directory, as a local header may hold zeros there when they are written after the
    // data.
    const QByteArray locale = lireA(archive, entree.position, 30);
    if (lire32(locale, 0) != signatureLocale)
        refuser(QStringLiteral("Archive ZIP illisible."));
    // The local extra field may differ in length from the directory's, so the data is located from
    // these lengths: position 1000, a 9-byte name and 28 extra bytes give 1067. The sum is made in
    // 64 bits so that it cannot wrap.
    if (!archive.seek(qint64(entree.position) + 30 + lire16(locale, 26) + lire16(locale, 28)))
        refuser(QStringLiteral("Archive ZIP illisible."));

    // Zeroed fields select zlib's own allocators. The negative window size asks for raw deflate
    // data, without the zlib header that ZIP leaves out.
    z_stream flux{};
    if (entree.methode == Z_DEFLATED && inflateInit2(&flux, -MAX_WBITS) != Z_OK)
        refuser(QStringLiteral("Décompression impossible."));
    // Frees zlib's state on every way out, refuser's exceptions included. It stays inactive for
    // stored entries, which never initialise the stream.
    struct Liberation { z_stream &f; bool active; ~Liberation() { if (active) inflateEnd(&f); } } liberation{flux, entree.methode == Z_DEFLATED};

    std::array<char, tailleTampon> sortieTampon{};
    uLong crc = crc32(0, nullptr, 0);
    qint64 ecrits = 0;
    qint64 reste = entree.tailleCompressee;
    // The size is checked before the write, so a file never grows beyond its declared size; the
    // total limit in extraireZip relies on this. The CRC covers the unpacked bytes.
    const auto ecrire = [&](const char *donnees, qint64 taille) {
        if (ecrits + taille > entree.tailleReelle || sortie.write(donnees, taille) != taille)
            refuser(QStringLiteral("Écriture impossible : %1").arg(sortie.fileName()));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(donnees), uInt(taille));
        ecrits += taille;
    };
    // Stored data has no end marker, so it counts as finished from the start.
    bool finFlux = entree.methode == 0;
    while (reste > 0) {
        const QByteArray morceau = archive.read(qMin(reste, tailleTampon));
        if (morceau.isEmpty())
            refuser(QStringLiteral("Archive ZIP tronquée."));
        reste -= morceau.size();
        if (entree.methode == 0) {
            ecrire(morceau.constData(), morceau.size());
            continue;
        }
        flux.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(morceau.constData()));
        flux.avail_in = uInt(morceau.size());
        // Output may still be pending once the input is used up.
        while (!finFlux) {
            flux.next_out = reinterpret_cast<Bytef *>(sortieTampon.data());
            flux.avail_out = uInt(sortieTampon.size());
            const int etat = inflate(&flux, Z_NO_FLUSH);
            // No progress was possible, which is not damage: the previous call filled the output
            // buffer just as the input ran out, and more input is needed.
            if (etat == Z_BUF_ERROR)
                break;
            if (etat != Z_OK && etat != Z_STREAM_END)
                refuser(QStringLiteral("Archive ZIP endommagée (%1).").arg(entree.nom));
            // avail_out is the room left over: with 1536 bytes free, 64000 of the 65536 are
            // written.
            ecrire(sortieTampon.data(), qint64(sortieTampon.size()) - flux.avail_out);
            finFlux = etat == Z_STREAM_END;
            // Input used up and room left in the output means nothing is pending, so the next
            // piece can be read.
            if (flux.avail_in == 0 && flux.avail_out != 0)
                break;
        }
    }
    // A deflate stream cut short leaves finFlux false; the size and CRC tests catch other
    // differences from the directory.
    if (!finFlux || ecrits != entree.tailleReelle || crc != entree.crc)
        refuser(QStringLiteral("Archive ZIP endommagée (%1).").arg(entree.nom));
}

} // namespace

ArchiveZipException::ArchiveZipException(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString ArchiveZipException::message() const
{
    // The text is held as UTF-8 in the exception, so accents survive the round trip.
    return QString::fromStdString(what());
}

void extraireZip(const QString &fichierZip, const QString &dossier, qint64 tailleMax)
{
    QFile archive(fichierZip);
    if (!archive.open(QIODevice::ReadOnly))
        refuser(QStringLiteral("Archive introuvable : %1").arg(fichierZip));
    const QList<Entree> entrees = repertoire(archive);
    refuserCasseDoublee(entrees);
    // Each entry is written up to its declared size only.
    const qint64 total = std::accumulate(entrees.cbegin(), entrees.cend(), qint64(0),
                                         [](qint64 somme, const Entree &e) { return somme + e.tailleReelle; });
    // The sum is kept in 64 bits, which 65534 entries of nearly 4 GiB cannot overflow.
    if (total > tailleMax)
        refuser(QStringLiteral("Archive ZIP refusée : %1 octets une fois extraite, plus que les %2 admis.")
                    .arg(total)
                    .arg(tailleMax));
    const QDir racine(dossier);
    for (const Entree &entree : entrees) {
        const QString chemin = racine.filePath(entree.nom);
        if (entree.nom.endsWith(QLatin1Char('/'))) {
            if (!racine.mkpath(entree.nom))
                refuser(QStringLiteral("Écriture impossible : %1").arg(chemin));
            continue;
        }
        // Parent folders are made for each file, since an archive need not list them. A name
        // without a folder gives ".", which already exists or is the target folder itself.
        if (!racine.mkpath(QFileInfo(entree.nom).path()))
            refuser(QStringLiteral("Écriture impossible : %1").arg(chemin));
        QFile sortie(chemin);
        if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate))
            refuser(QStringLiteral("Écriture impossible : %1").arg(chemin));
        extraireEntree(archive, entree, sortie);
    }
}
