#pragma once

#include "documents/code_barres.h"
#include "documents/identite_doc.h"
#include "etiquettes/modele_etiquette.h"
#include "data/tables/produits.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

class Monnaie;

// One product to label, so many times.
struct LigneEtiquette
{
    ProduitLocal produit;
    int quantite = 1;
};

// The PDF of a run of labels: one page per label of the label's own size in
// "rouleau" mode, A4 sheets of a grid in "planche" mode.
class EtiquettePdf
{
public:
    using Familles = std::function<std::optional<FamilleLocale>(const QString &uuid)>;

    // identite only when the model shows the company's name. Every label
    // shows the date of maintenant. PdfException when it cannot be built; an
    // invalid model is an EtiquettesException "modele_invalide".
    QByteArray generer(const ModeleEtiquette &modele, const std::vector<LigneEtiquette> &lignes,
                       const Monnaie &monnaie, const std::optional<IdentiteDoc> &identite, const Familles &familles,
                       const QDateTime &maintenant = QDateTime::currentDateTime()) const;

    // EAN-13 for a valid EAN-13 code ("auto", "ean13"), else Code 128 when it
    // carries the code, else QR; "qr" always QR; none for a blank code.
    static TypeCodeBarres choisirCode(const QString &code, const QString &type);
    // DD/MM/YYYY.
    static QString jour(const QDate &date);
};
