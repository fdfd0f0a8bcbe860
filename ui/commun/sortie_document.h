#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <QCoro/QCoroTask>

class QWidget;
struct DocumentSimple;

// What a share hands over: one file, a text and a subject. Qt has no share
// sheet; the share dialog offers what a desktop does with them.
struct Partage
{
    QByteArray octets;
    // A plain name such as "facture-FAC-2025-001.pdf" or "etiquettes.pdf".
    QString nomFichier;
    // May be empty (labels share no text).
    QString texte;
    QString sujet;
};

// The print preview of pdf laid out on format, whose print button is the
// system print dialog; the pages printed are those of pdf, whatever format
// the printer has. Ends when the dialogs are closed; cancelling is no error.
QCoro::Task<> imprimerPdf(QWidget *parent, QByteArray pdf, QPageLayout format, QString nomTache);
// The share dialog over partage. Ends when it is closed.
QCoro::Task<> partager(QWidget *parent, Partage partage);

// A4 with 2 cm margins: the format a document is printed on.
QPageLayout formatA4();

// A document's own print and share: its PDF under its title, its file name,
// its text and its title as subject.
QCoro::Task<> imprimerDocument(QWidget *parent, const DocumentSimple &document);
QCoro::Task<> partagerDocument(QWidget *parent, const DocumentSimple &document);
