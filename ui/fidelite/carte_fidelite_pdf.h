#pragma once

#include "data/tables/clients.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AppDatabase;
class QWidget;

// A client's loyalty card: one page the size of a bank card with the
// company's identity, the client's name and code and a QR code of the code.
class CarteFidelitePdf
{
public:
    explicit CarteFidelitePdf(ClientLocal client);

    // The card's code: none when the server gave the client none.
    static std::optional<QString> codeDe(const ClientLocal &client);
    // 85.6 x 54 mm with 4 mm margins.
    static const QPageLayout &_formatCarte();

    // Anything that cannot be built is a PdfException.
    QByteArray enPdf(AppDatabase &db) const;
    // The print preview of the card under "Carte " and the code.
    QCoro::Task<> imprimer(QWidget *parent, AppDatabase &db) const;
    // The share dialog of "carte-" and the code, cleaned, ".pdf".
    QCoro::Task<> partager(QWidget *parent, AppDatabase &db) const;

    QString nomTache() const;
    QString nomFichier() const;

    ClientLocal client;
};
