#pragma once

#include "domain/monnaie.h"
#include "data/tables/documents.h"
#include "ui/listes/liste_onglet.h"

class LigneCompte;
class QLineEdit;

// The quotes or the invoices, newest first, live from the local table and
// found by number or customer; a row opens the document's page.
class ListeDocuments : public ListeOnglet
{
public:
    // type: "devis" or "facture".
    ListeDocuments(SessionController &session, const QString &type, QWidget *parent = nullptr);
    ~ListeDocuments() override;

private:
    std::vector<QWidget *> _lignes();
    LigneCompte *_ligne(const DocumentLocal &document);

    Monnaie _monnaie;
    std::vector<DocumentLocal> _documents;
    QLineEdit *_recherche;
};
