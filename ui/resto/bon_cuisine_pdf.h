#pragma once

#include "resto/bon_cuisine.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

// The kitchen ticket of one batch in its two forms: a one-column PDF for a
// 58 or 80 mm roll or for A4, and the short text the order screen shows.
// Printed and shared from the PDF built anew at each call.
class BonCuisinePdf
{
public:
    // largeur: "58", "80" or "A4"; any other value prints as "80".
    BonCuisinePdf(BonCuisine bon, QString largeur);

    // dd/MM HH:mm in local time, no year.
    static QString _quand(const QDateTime &moment);

    QString enTexte() const;
    // Anything that cannot be built (the fonts) is a PdfException.
    QByteArray enPdf() const;

    // "Bon de cuisine lot " and the batch number.
    QString nomTache() const;
    // "cuisine-", the order's number cleaned to letters, digits, "-" and "_"
    // ("commande" without one), "-lot", the batch number, ".pdf".
    QString nomFichier() const;

    // The print preview on the PDF's own page, whose print button is the
    // system print dialog.
    QCoro::Task<> imprimer(QWidget *parent) const;
    // The share dialog: the PDF as nomFichier(), the text, "Bon de cuisine"
    // as subject.
    QCoro::Task<> partager(QWidget *parent) const;

    const BonCuisine bon;
    const QString largeur;
};
