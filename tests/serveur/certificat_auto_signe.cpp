/*
 * Runs the openssl command to make a one-day self-signed certificate and its key in a temporary
 * directory, then loads both into memory. Any failing step throws std::runtime_error, so a
 * returned pair is never null.
 */
#include "tests/serveur/certificat_auto_signe.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

QByteArray lire(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw std::runtime_error("lecture impossible : " + chemin.toStdString());
    return fichier.readAll();
}

} // namespace

CertificatAutoSigne CertificatAutoSigne::generer()
{
    // Deleted with its files when the function ends, so both must be read before returning.
    QTemporaryDir dossier;
    if (!dossier.isValid())
        throw std::runtime_error("dossier temporaire impossible");
    const QString certificat = dossier.filePath(QStringLiteral("certificat.pem"));
    const QString cle = dossier.filePath(QStringLiteral("cle.pem"));

    QProcess openssl;
    // Puts openssl's error output into what readAll() returns, for the exception's text.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -nodes leaves the key unencrypted, so it loads without a passphrase. The address is also
    // given as a subjectAltName because TLS clients check an IP against that field.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"),
                   QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), cle, QStringLiteral("-out"), certificat});
    // Also false when openssl could not be started, not just after 60 seconds.
    if (!openssl.waitForFinished(60'000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0)
        throw std::runtime_error("openssl a échoué : " + openssl.errorString().toStdString() + "\n"
                                 + openssl.readAll().toStdString());

    CertificatAutoSigne resultat{QSslCertificate(lire(certificat), QSsl::Pem),
                                 QSslKey(lire(cle), QSsl::Rsa, QSsl::Pem)};
    if (resultat.certificat.isNull() || resultat.cle.isNull())
        throw std::runtime_error("certificat ou clé illisible");
    return resultat;
}
