/*
 * Checks which addresses the application refuses to open, and that opening a valid one does not
 * wait for the program it starts. Outside Windows the second test puts its own xdg-open script
 * first in PATH. Test and script then talk through files in a temporary directory: one for the
 * arguments received, one that lets the script go, one that marks its end.
 */
#include "app/plateforme.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>

namespace {

TEST(Plateforme, UneAdresseQuiNEstPasHttpNOuvreRien)
{
    struct Cas
    {
        const char *nom;
        QString adresse;
    };
    // Each address fails on its own ground: another scheme, no host, no scheme, only blanks, a
    // local file.
    for (const auto &c : std::vector<Cas>{
             {"ftp", QStringLiteral("ftp://orvantis.app/paquet.zip")},
             {"https sans hote", QStringLiteral("https://")},
             {"pas une adresse", QStringLiteral("ceci n'est pas une adresse")},
             {"vide", QStringLiteral("   ")},
             {"fichier local", QStringLiteral("file:///C:/Windows/System32/calc.exe")},
         }) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(Plateforme::ouvrirUrl(c.adresse));
    }
}

#ifndef Q_OS_WIN
// Polls every 10 ms and gives up after 20 seconds with false.
bool attendreFichier(const QString &chemin)
{
    const QDeadlineTimer limite(20000);
    while (!QFile::exists(chemin)) {
        if (limite.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

QString lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}

// An opener that writes its arguments, then stays until the test lets it go:
// ouvrirUrl must be back while it still runs.
TEST(Plateforme, OuvrirUneAdresseRendLaMainSansAttendreLeNavigateur)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString arguments = dossier.filePath(QStringLiteral("arguments"));
    const QString libere = dossier.filePath(QStringLiteral("libere"));
    const QString fini = dossier.filePath(QStringLiteral("fini"));
    QFile script(dossier.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes the argument count, then each argument on its own line. The mv makes the file appear
    // complete, so the polling test cannot read half of it. The wait is bounded at 600 turns of
    // 0.05 s, about 30 seconds, so the script ends even if the test fails.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "printf '%s\\n' \"$#\" \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n"
                                "i=0\n"
                                "while [ ! -e '%2' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                "touch '%3'\n")
                     .arg(arguments, libere, fini)
                     .toUtf8());
    // Closed before it is run: Linux refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray cheminAvant = qgetenv("PATH");
    qputenv("PATH", dossier.path().toUtf8() + ':' + cheminAvant);

    // Whatever follows the address reaches the opener as part of its one argument.
    const bool ouvert = Plateforme::ouvrirUrl(QStringLiteral(" https://orvantis.app/maj?v=2;--help&x=$(id) "));
    // Restored before the first check, so that a failure cannot leave the changed PATH to other
    // tests.
    qputenv("PATH", cheminAvant);
    EXPECT_TRUE(ouvert);
    ASSERT_TRUE(attendreFichier(arguments));
    EXPECT_FALSE(QFile::exists(fini)) << "l'ouvreur tourne encore";
    // One argument, with the outer spaces trimmed and $(id) left as text: no shell has interpreted
    // it.
    EXPECT_EQ(lire(arguments), QStringLiteral("1\nhttps://orvantis.app/maj?v=2;--help&x=$(id)\n"));

    QFile(libere).open(QIODevice::WriteOnly);
    EXPECT_TRUE(attendreFichier(fini));
}
#endif

} // namespace
