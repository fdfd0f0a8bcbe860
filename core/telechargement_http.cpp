/*
 * Streams an HTTP reply into a file while hashing it, as a generator that pauses at each
 * percentage it yields until the caller asks for the next. Status, announced length and running
 * total are checked before a piece is written, and a failed check is thrown as std::runtime_error.
 * The digest covers the pieces written so far, so it stands for the file only once the generator
 * has ended.
 */
#include "core/telechargement_http.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoro/QCoroNetworkReply>

#include <memory>
#include <stdexcept>

namespace {

[[noreturn]] void echouer(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

void verifierStatut(const QNetworkReply &reponse)
{
    // Without an HTTP reply, as after a refused connection, there is no status and the network
    // error decides. The status goes first so that a 404 is reported by its number.
    const QVariant statut = reponse.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (statut.isValid() && statut.toInt() != 200)
        echouer(QStringLiteral("Le serveur a répondu %1.").arg(statut.toInt()));
    if (reponse.error() != QNetworkReply::NoError)
        echouer(QStringLiteral("Téléchargement impossible : %1").arg(reponse.errorString()));
}

// Stops the transfer and deletes the reply at once, without waiting for the event loop, when the
// generator ends or is dropped.
struct Abandon
{
    void operator()(QNetworkReply *reponse) const
    {
        reponse->abort();
        delete reponse;
    }
};

} // namespace

QCoro::AsyncGenerator<int> TelechargementHttp::telecharger(QUrl adresse, QString fichier, qint64 tailleAttendue)
{
    _empreinte.reset();
    _plusGrandeLecture = 0;
    QNetworkAccessManager http;
    // Qt has no separate connection time-out: 20 s without any byte stands for it.
    http.setTransferTimeout(20000);
    QNetworkRequest requete(adresse);
    // Redirects are followed, except from https to http.
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The manager is the reply's parent: declared after it, the reply is destroyed first and not
    // deleted twice.
    const std::unique_ptr<QNetworkReply, Abandon> reponse(http.get(requete));
    // Qt itself buffers no more than this before the next read.
    reponse->setReadBufferSize(tailleTampon);

    QFile sortie(fichier);
    if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate))
        echouer(QStringLiteral("Écriture impossible : %1").arg(fichier));

    qint64 recus = 0;
    int precedent = -1;
    auto attente = qCoro(reponse.get());
    for (;;) {
        // Buffered bytes are drained before the end is tested, since a finished reply may still
        // hold unread data.
        if (reponse->bytesAvailable() == 0) {
            if (reponse->isFinished())
                break;
            co_await attente.waitForReadyRead(-1);
            continue;
        }
        verifierStatut(*reponse);
        const QVariant annonce = reponse->header(QNetworkRequest::ContentLengthHeader);
        if (annonce.isValid() && annonce.toLongLong() != tailleAttendue)
            echouer(QStringLiteral("Le serveur annonce un fichier de %1 octets au lieu des %2 prévus.")
                        .arg(annonce.toLongLong())
                        .arg(tailleAttendue));
        const QByteArray morceau = reponse->read(tailleTampon);
        _plusGrandeLecture = qMax<qint64>(_plusGrandeLecture, morceau.size());
        // Tested before the write, so the file never grows past tailleAttendue.
        if (recus + morceau.size() > tailleAttendue)
            echouer(QStringLiteral("Le fichier reçu dépasse la taille annoncée (%1 octets).").arg(tailleAttendue));
        if (sortie.write(morceau) != morceau.size())
            echouer(QStringLiteral("Écriture impossible : %1").arg(fichier));
        _empreinte.addData(morceau);
        recus += morceau.size();
        const qint64 longueur = annonce.toLongLong();
        // With 1000 bytes announced, 255 received give 25. An absent length converts to 0 and
        // takes the other branch, which also avoids a division by zero.
        const int pourcentage = longueur >= 1 ? int(qBound<qint64>(qint64(0), recus * 100 / longueur, qint64(100))) : 0;
        if (pourcentage != precedent) {
            precedent = pourcentage;
            co_yield int(pourcentage);
        }
    }
    // A reply without a body never reaches the check in the loop, and an error can also come after
    // the last piece.
    verifierStatut(*reponse);
    // QFile buffers its writes, so a full disk may show only here.
    if (!sortie.flush())
        echouer(QStringLiteral("Écriture impossible : %1").arg(fichier));
}

QString TelechargementHttp::empreinte() const
{
    return QString::fromLatin1(_empreinte.result().toHex());
}
