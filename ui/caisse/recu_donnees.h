#pragma once

#include "documents/identite_doc.h"
#include "caisse/reduction_vente.h"
#include "data/tables/ventes.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QPageLayout>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class Monnaie;
class QWidget;

// The receipt of one sale, every amount already written, in its two forms:
// a PDF for a 58 or 80 mm roll or for A4 paper in 1 to 5 copies, and the
// plain text a share carries. Printed and shared from the PDF built anew at
// each call, fonts included. Its texts are French in every language.
struct RecuDonnees
{
    struct Ligne
    {
        QString libelle;
        QString quantite;
        QString total;

        bool operator==(const Ligne &) const = default;
    };
    struct Reduction
    {
        QString montant;
        QString titre;

        bool operator==(const Reduction &) const = default;
    };
    struct Paiement
    {
        QString montant;
        QString moyen;

        bool operator==(const Paiement &) const = default;
    };
    // One width setting's page in points: a roll has no height of its own,
    // each copy is as long as its content.
    struct Format
    {
        qreal largeur;
        std::optional<qreal> hauteur;
        qreal marge;
        qreal taille;
        qreal coteQr;
    };

    IdentiteDoc identite;
    QString numero;
    QString dateHeure;
    std::vector<Ligne> lignes{};
    std::vector<Reduction> reductions{};
    QString total;
    QString tva;
    std::vector<Paiement> paiements{};
    std::optional<QString> monnaieRendue{};
    // "58", "80" or "A4"; any other value prints as "80".
    QString largeur;
    qint64 copies = 1;
    std::optional<QString> referenceFne{};
    std::optional<QString> tokenFne{};

    static RecuDonnees depuisVente(const VenteLocale &vente, const std::vector<VenteLigneLocale> &lignes,
                                   const std::vector<VentePaiementLocal> &paiements,
                                   const QHash<QString, QString> &nomsMoyens,
                                   const std::vector<ReductionVente> &reductions, IdentiteDoc identite,
                                   const Monnaie &monnaie, QString largeur, qint64 copies,
                                   std::optional<QString> referenceFne, std::optional<QString> tokenFne);

    // dd/MM/year HH:mm in local time, the year as it is.
    static QString _dateHeure(const QDateTime &dateHeure);
    static Format _format(const QString &largeur);

    // One page per copy on a roll; on A4 each copy starts a page and goes
    // on over as many as it needs. Anything that cannot be built (fonts, a
    // logo, a token no QR code holds) is a PdfException.
    QByteArray enPdf() const;
    QString enTexte() const;

    // "Reçu " and the number.
    QString nomTache() const;
    // "recu-", the number cleaned to letters, digits, "-" and "_", ".pdf".
    QString nomFichier() const;

    // The print preview on the width's page (a roll as long as the first
    // copy), whose print button is the system print dialog.
    QCoro::Task<> imprimer(QWidget *parent) const;
    // The share dialog: the PDF as nomFichier(), the text, nomTache() as subject.
    QCoro::Task<> partager(QWidget *parent) const;

    bool operator==(const RecuDonnees &) const = default;
};
