/*
 * Turns Qt's reachability and transport medium into a list holding one word, and emits it only
 * when it differs from the last. Both Qt signals lead to the same rereading, so a change that
 * fires both gives one event if the word is the same.
 */
#include "sync/connectivite.h"

#include <QNetworkInformation>

void Connectivite::signaler(QStringList types)
{
    // The optional starts empty and equals no list, so the first event passes, even an empty one.
    if (_precedent == types)
        return;
    // Stored before the signal, so a slot that calls signaler again is compared with the new list.
    _precedent = types;
    emit changee(types);
}

ConnectiviteSysteme::ConnectiviteSysteme(QObject *parent) : Connectivite(parent)
{
    if (!QNetworkInformation::loadDefaultBackend())
        return;
    const QNetworkInformation *information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this, &ConnectiviteSysteme::_relire);
    connect(information, &QNetworkInformation::transportMediumChanged, this, &ConnectiviteSysteme::_relire);
}

void ConnectiviteSysteme::_relire()
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Unknown:
        // The backend cannot tell yet: no news is no loss.
        return;
    case QNetworkInformation::Reachability::Disconnected:
        signaler({QStringLiteral("none")});
        return;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        break;
    }
    // Reached only with some reachability, so a medium still reported while disconnected cannot
    // hide "none".
    switch (information->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        signaler({QStringLiteral("ethernet")});
        return;
    case QNetworkInformation::TransportMedium::WiFi:
        signaler({QStringLiteral("wifi")});
        return;
    case QNetworkInformation::TransportMedium::Cellular:
        signaler({QStringLiteral("mobile")});
        return;
    case QNetworkInformation::TransportMedium::Bluetooth:
        signaler({QStringLiteral("bluetooth")});
        return;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    signaler({QStringLiteral("other")});
}
