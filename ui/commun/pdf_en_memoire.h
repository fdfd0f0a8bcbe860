#pragma once

#include <QByteArray>

class QObject;
class QPdfDocument;

// The document read from pdf, a child of parent with the bytes it reads
// from. Bytes that are no readable PDF are a PdfException.
QPdfDocument *ouvrirPdf(const QByteArray &pdf, QObject *parent);
