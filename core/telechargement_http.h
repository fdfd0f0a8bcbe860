#pragma once

#include <QCryptographicHash>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroAsyncGenerator>

// Downloads one file to disk, computing its SHA-256 while it streams: at most
// one buffer of the body is ever held, whatever its size.
class TelechargementHttp
{
public:
    static constexpr qint64 tailleTampon = 64 * 1024;

    // Gives each new percentage of the announced length (0 all through
    // without one). Fails with a French text, as soon as the server announces
    // or sends other than tailleAttendue bytes; dropping the stream drops the
    // connection and closes the file.
    QCoro::AsyncGenerator<int> telecharger(QUrl adresse, QString fichier, qint64 tailleAttendue);

    // 64 lower-case hexadecimal digits of what was written.
    QString empreinte() const;
    // The largest piece read from the network at once.
    qint64 plusGrandeLecture() const { return _plusGrandeLecture; }

private:
    QCryptographicHash _empreinte{QCryptographicHash::Sha256};
    qint64 _plusGrandeLecture = 0;
};
