#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

// The system's connectivity notifications: each event lists the kinds of
// connection now up ("wifi", "ethernet", "mobile", ...), "none" meaning none.
// An event equal to the one before it is not passed on. The system's source
// derives from it; a test plays the system through signaler.
class Connectivite : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void signaler(QStringList types);

signals:
    void changee(const QStringList &types);

private:
    std::optional<QStringList> _precedent;
};

// The connectivity as Qt's network information reports it: unreachable gives
// "none", otherwise the transport medium. Sends nothing where the platform
// has no backend.
class ConnectiviteSysteme : public Connectivite
{
    Q_OBJECT

public:
    explicit ConnectiviteSysteme(QObject *parent = nullptr);

private:
    void _relire();
};
