#pragma once

#include "commerciaux/impaye.h"
#include "domain/monnaie.h"
#include "data/tables/documents.h"

#include <QDate>
#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class PartageFichiers;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// One quote or invoice, live: its customer, lines and totals, and what the
// user may do with it (invoice a quote, take a payment, remind, cancel,
// print or share).
class DocumentDetailPage : public QWidget
{
    Q_OBJECT

public:
    DocumentDetailPage(SessionController &session, const QString &uuid, QWidget *parent = nullptr);
    DocumentDetailPage(SessionController &session, const QString &uuid, std::shared_ptr<PartageFichiers> partage,
                       QWidget *parent = nullptr);
    ~DocumentDetailPage() override;

    // Whole days from the due date (else the document's date) to aujourdhui;
    // negative when still to come, 0 when the date cannot be read.
    static qint64 _retard(const DocumentLocal &document, const QDate &aujourdhui);

signals:
    // The invoice's reminder is to be written: the reminder sheet opens.
    void rappelDemande(const Impaye &impaye);

private:
    void _afficher(const std::optional<DocumentLocal> &document);
    QWidget *_corps(const DocumentLocal &document);
    QWidget *_boutons(const DocumentLocal &document, const QSet<QString> &droits);
    void _transformer(const QString &devisUuid);
    QCoro::Task<> _annuler(QString documentUuid);
    void _encaisser(const DocumentLocal &facture);
    void _rappeler(const DocumentLocal &facture);
    void _ouvrirRappel(const Impaye &impaye);
    void _partagerAvecFichiers(const DocumentLocal &document);

    SessionController &_session;
    QString _uuid;
    Monnaie _monnaie;
    std::shared_ptr<PartageFichiers> _partage;
    // The row shown, whose PDF a reminder joins.
    std::optional<DocumentLocal> _document;
    QVBoxLayout *_disposition;
    QWidget *_page = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
