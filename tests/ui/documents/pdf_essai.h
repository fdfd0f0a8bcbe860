#pragma once

#include "documents/ecrivain_pdf.h"

#include <QByteArray>
#include <QSizeF>

// A PDF of the given number of pages: page i (from 0) is black over the i-th
// of as many horizontal bands and white elsewhere, so that a render shows
// which page came out where.
QByteArray pdfEnBandes(int pages, QSizeF taille = a4Points);
