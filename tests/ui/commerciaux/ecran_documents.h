#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "commerciaux/documents_service.h"
#include "commerciaux/ligne_saisie.h"
#include "data/tables/documents.h"

#include <QString>
#include <QStringList>

#include <vector>

class QPushButton;

// The document pages in a signed-in session whose base currency is XOF,
// holding the rights given (every right of the documents unless told).
class EcranDocuments : public EcranReferentiels
{
public:
    static const QStringList tousLesDroits;

    explicit EcranDocuments(const QStringList &droits = tousLesDroits);

    DocumentsService &service();
    // A row written as the server would have sent it.
    void document(const char *uuid, const char *type, const char *statut, DocumentsLocauxCompanion autres = {},
                  const char *date = "2025-03-04");
    // Through the service, with a customer and the lines.
    QString creer(const QString &type, const std::vector<LigneSaisie> &lignes,
                  const QString &client = QStringLiteral("Awa Kone"));
    DocumentLocal lire(const QString &uuid);

    // The shown texts of the named labels under the page on top.
    QString texteDe(const char *nom) const;
    // The names of the action buttons shown, in order.
    QStringList boutons() const;
    QPushButton *bouton(const char *nom) const;
    void cliquerBouton(const char *nom);
};
