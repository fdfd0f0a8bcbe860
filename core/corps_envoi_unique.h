#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read through once. Qt sends a request again by
// itself when the connection drops after it went out, rewinding its body
// first; this body refuses to rewind once read, so Qt gives up with
// ContentReSendError and the request reaches the server at most once.
class CorpsEnvoiUnique : public QIODevice
{
public:
    explicit CorpsEnvoiUnique(QByteArray octets);

    bool isSequential() const override { return false; }
    qint64 size() const override { return _octets.size(); }
    // Refused backwards once a byte was read.
    bool seek(qint64 position) override;
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char *donnees, qint64 taille) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray _octets;
    qint64 _position = 0;
    bool _entame = false;
};
