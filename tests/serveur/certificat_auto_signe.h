#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A throwaway certificate and key for 127.0.0.1, made by the openssl command.
struct CertificatAutoSigne
{
    QSslCertificate certificat;
    QSslKey cle;

    static CertificatAutoSigne generer();
};
