#pragma once

#include "documents/identite_doc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <utility>
#include <vector>

using PairesTexte = std::vector<std::pair<QString, QString>>;

// The one printable document of the system other than receipts, tickets,
// labels and cards: the identity on top, a title, information lines, a table
// and totals, the footer with the page numbers on every page. Amounts arrive
// already written; the model never computes.
struct DocumentSimple
{
    IdentiteDoc identite;
    QString titre;
    std::optional<QString> numero{};
    std::optional<QString> sousTitre{};
    PairesTexte infos{};
    QStringList entetes{};
    std::vector<QStringList> lignes{};
    PairesTexte totaux{};
    // 0-based indexes of the columns aligned right (amounts, quantities).
    std::set<int> colonnesDroite{};

    // The title in lower case with each run of other characters than a-z and
    // 0-9 made one "-", then "-" and the number cleaned to letters, digits,
    // "-" and "_", then ".pdf": "Bon de commande", "BC-12" gives
    // "bon-de-commande-BC-12.pdf"; "FAC/2025/001" cannot name a folder.
    QString nomFichier() const;
    // An A4 PDF over as many pages as it needs; fonts read again at each call.
    // Anything that cannot be built is a PdfException.
    QByteArray enPdf() const;
    // The plain-text form, ending with a line break.
    QString enTexte() const;
};
