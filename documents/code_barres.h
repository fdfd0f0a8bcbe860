#pragma once

#include <QRectF>
#include <QString>

class QPainter;

enum class TypeCodeBarres { aucun, ean13, code128, qr };

// Exactly 13 decimal digits whose last is the GS1 check digit of the others.
bool estEan13Valide(const QString &code);
// Every character is ASCII, which Code 128 carries without extensions that
// scanners read unevenly.
bool peutCoderCode128(const QString &code);

// Black bars without text stretched over zone, their quiet zones inside it;
// a QR code stays square, as large as zone allows, placed by alignement.
// Nothing for TypeCodeBarres::aucun.
// A code the symbology refuses is a PdfException.
void dessinerCodeBarres(QPainter &peintre, TypeCodeBarres type, const QString &code, const QRectF &zone,
                        Qt::Alignment alignement = Qt::AlignHCenter);
