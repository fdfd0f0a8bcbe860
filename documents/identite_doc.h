#pragma once

#include "documents/blocs_pdf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class AppDatabase;

// The company's identity as a printout shows it: logo or name, the store and
// the coordinates at the top, the footer text and who issued it at the end.
struct IdentiteDoc
{
    QString nom;
    std::optional<QString> magasin{};
    std::optional<QString> adresse{};
    std::optional<QString> telephone{};
    std::optional<QString> email{};
    std::optional<QString> piedTicket{};
    // The image file as the company stored it.
    std::optional<QByteArray> logo{};
    std::optional<QString> auteur{};
    bool afficherMagasin = true;
    bool afficherVendeur = true;

    // The signed-in company's identity. magasinCode picks the store of the
    // printout (else the first active one); without auteur, the signed-in
    // user's name. The three "ticket_afficher_*" settings apply.
    static IdentiteDoc charger(AppDatabase &db, std::optional<QString> auteur = std::nullopt,
                               std::optional<QString> magasinCode = std::nullopt);

    // The store (when shown and not the company's own name), the address,
    // the phone and the e-mail: each only when not empty.
    QStringList coordonnees() const;
    // "Edite par : " and the author, when shown and known.
    std::optional<QString> ligneAuteur() const;
    // The name, then the coordinates, one per line.
    QString enTexte() const;

    // The PDF header, centred: the logo 44 points high and the name in bold
    // at taille + 1, or the name alone at taille + 3; then the coordinates at
    // taille - 1. A logo that is no image is a PdfException.
    BlocsPdf enteteDoc(qreal taille) const;
    // The PDF footer, centred: the footer text, then the author line in grey.
    BlocsPdf pieddoc(qreal taille = 8) const;

    // The image file a stored logo holds, or none when the text is not
    // standard Base64.
    static std::optional<QByteArray> logoDepuisBase64(const QString &base64);

    bool operator==(const IdentiteDoc &) const = default;
};
