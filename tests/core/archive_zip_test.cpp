/*
 * Builds ZIP archives in memory with zipEssai, writes them to a temporary directory and runs
 * extraireZip on them. The first test reads the extracted files back and compares their bytes. The
 * second goes through a table of archives that must be refused, compares the exact text of the
 * ArchiveZipException, then looks at the disk for files left in the target or written above it.
 * Every case gets its own temporary directory, so no case sees the files of another.
 */
#include "core/archive_zip.h"
#include "tests/core/zip_essai.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The marker keeps a missing file apart from an empty one. Without it both would read as an empty
// array, and the check on vide.txt would pass even if the file had not been created.
QByteArray lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

// The archive is closed, and so flushed, when fichier goes out of scope, before the caller hands
// the path to extraireZip.
QString ecrireArchive(const QTemporaryDir &dossier, const QByteArray &octets)
{
    const QString chemin = dossier.filePath(QStringLiteral("paquet.zip"));
    QFile fichier(chemin);
    fichier.open(QIODevice::WriteOnly);
    fichier.write(octets);
    return chemin;
}

QByteArray grandContenu()
{
    QByteArray octets;
    // The last product, 299999 * 7919 = 2375692081, does not fit a 32-bit int, hence qint64.
    // Values wrap at 100003: i = 13 gives 102947, written as 2944.
    for (qint64 i = 0; i < 300000; ++i)
        octets.append(QByteArray::number(i * 7919 % 100003)).append(' ');
    return octets;
}

} // namespace

TEST(ArchiveZip, extraitLesEntreesStockeesEtCompresseesAvecLeursDossiers)
{
    QTemporaryDir dossier;
    const QByteArray grand = grandContenu();
    // No entry announces Orvantis/data/, so that folder has to be created from the path of
    // grand.txt. The entry passing false is stored as is.
    const QString archive = ecrireArchive(dossier, zipEssai({
        {QStringLiteral("Orvantis/"), {}},
        {QStringLiteral("Orvantis/orvantis_desktop_cloud.exe"), QByteArray("MZ binaire"), false},
        {QStringLiteral("Orvantis/data/grand.txt"), grand},
        {QStringLiteral("Orvantis/vide.txt"), {}},
        {QStringLiteral("Orvantis/données ’é.txt"), QByteArray("accents")},
    }));
    const QString cible = dossier.filePath(QStringLiteral("extrait"));
    QDir().mkpath(cible);

    // The small files add 10 + 7 = 17 bytes to grand, so 100 spare bytes keep the total under the
    // limit.
    extraireZip(archive, cible, grand.size() + 100);

    EXPECT_EQ(lire(cible + QStringLiteral("/Orvantis/orvantis_desktop_cloud.exe")), QByteArray("MZ binaire"));
    EXPECT_EQ(lire(cible + QStringLiteral("/Orvantis/data/grand.txt")), grand);
    EXPECT_EQ(lire(cible + QStringLiteral("/Orvantis/vide.txt")), QByteArray());
    EXPECT_EQ(lire(cible + QStringLiteral("/Orvantis/données ’é.txt")), QByteArray("accents"));
}

TEST(ArchiveZip, refuseLesArchivesDangereusesOuAbimeesSansRienEcrireHorsDuDossier)
{
    struct Cas
    {
        const char *nom;
        QByteArray archive;
        QString message;
        // Refused once the entry's data were read, not from its name or size.
        bool refuseEnEcrivant = false;
    };
    QByteArray corrompue = zipEssai({{QStringLiteral("a.txt"), QByteArray("contenu exact"), false}});
    // A local header takes 30 bytes and the name a.txt 5 more, so this is the first byte of the
    // stored content. The recorded CRC still describes the original text.
    corrompue[30 + 5] = 'X';
    // Backslashes come back as slashes in the expected message, so names are normalised before
    // they are judged. The tronquee case keeps the last 200 bytes: room for the directory at the
    // end of the archive, not for the entry's data. In dossiersAUneCassePres the files differ and
    // only their parent folders collide.
    const std::vector<Cas> cas = {
        {"remonteeParPoints", zipEssai({{QStringLiteral("../evade.txt"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom d'entrée dangereux (../evade.txt).")},
        {"remonteeParBarreInverse", zipEssai({{QStringLiteral("a\\..\\..\\evade.txt"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom d'entrée dangereux (a/../../evade.txt).")},
        {"cheminAbsolu", zipEssai({{QStringLiteral("/tmp/evade.txt"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom d'entrée dangereux (/tmp/evade.txt).")},
        {"lecteurWindows", zipEssai({{QStringLiteral("C:/evade.txt"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom d'entrée dangereux (C:/evade.txt).")},
        {"crcFaux", corrompue, QStringLiteral("Archive ZIP endommagée (a.txt)."), true},
        {"pasUneArchive", QByteArray(100, 'z'), QStringLiteral("Archive ZIP illisible.")},
        {"tronquee", zipEssai({{QStringLiteral("a.txt"), grandContenu()}}).right(200),
         QStringLiteral("Archive ZIP tronquée.")},
        // Windows opens a device for these names, whatever their case or extension.
        {"peripheriqueNu", zipEssai({{QStringLiteral("CON"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom réservé par Windows (CON).")},
        {"peripheriqueAvecExtension", zipEssai({{QStringLiteral("data/aux.txt"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom réservé par Windows (data/aux.txt).")},
        {"peripheriqueDeuxExtensions", zipEssai({{QStringLiteral("NUL.tar.gz"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom réservé par Windows (NUL.tar.gz).")},
        {"portSerieEnMinuscules", zipEssai({{QStringLiteral("com1"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom réservé par Windows (com1).")},
        {"imprimanteCommeDossier", zipEssai({{QStringLiteral("Lpt9/a.txt"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom réservé par Windows (Lpt9/a.txt).")},
        {"peripheriqueEspaceAvantExtension", zipEssai({{QStringLiteral("prn .dll"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom réservé par Windows (prn .dll).")},
        {"pointFinal", zipEssai({{QStringLiteral("orvantis.exe."), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom terminé par un point ou une espace (orvantis.exe.).")},
        {"espaceFinaleDeDossier", zipEssai({{QStringLiteral("data /a.txt"), QByteArray("x")}}),
         QStringLiteral("Archive ZIP refusée : nom terminé par un point ou une espace (data /a.txt).")},
        {"memeNomAUneCassePres", zipEssai({{QStringLiteral("Lisez.txt"), QByteArray("a")}, {QStringLiteral("lisez.TXT"), QByteArray("b")}}),
         QStringLiteral("Archive ZIP refusée : deux noms ne diffèrent que par la casse (Lisez.txt et lisez.TXT).")},
        {"dossiersAUneCassePres", zipEssai({{QStringLiteral("Data/a.txt"), QByteArray("a")}, {QStringLiteral("data/b.txt"), QByteArray("b")}}),
         QStringLiteral("Archive ZIP refusée : deux noms ne diffèrent que par la casse (Data et data).")},
        // 8 MiB of zeros deflate to some 8 KiB.
        {"bombe", zipEssai({{QStringLiteral("zeros.bin"), QByteArray(8 << 20, '\0')}}),
         QStringLiteral("Archive ZIP refusée : 8388608 octets une fois extraite, plus que les 1048576 admis.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dossier;
        const QString archive = ecrireArchive(dossier, c.archive);
        // The target sits two levels down so that an entry climbing out of it would still land
        // inside the temporary directory, where the checks below can find it.
        const QString cible = dossier.filePath(QStringLiteral("extrait/profond"));
        QDir().mkpath(cible);
        try {
            extraireZip(archive, cible, qint64(1) << 20);
            ADD_FAILURE() << "archive acceptee";
        } catch (const ArchiveZipException &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // A wrong CRC shows only once the content has been read, so that case may leave something
        // in the target; the others must fail before the first write.
        if (!c.refuseEnEcrivant) {
            EXPECT_TRUE(QDir(cible).isEmpty()) << "rien n'est écrit d'une archive refusée";
        }
        EXPECT_FALSE(QFile::exists(dossier.filePath(QStringLiteral("extrait/evade.txt"))));
        EXPECT_FALSE(QFile::exists(dossier.filePath(QStringLiteral("evade.txt"))));
    }
}
