#pragma once

#include "domain/monnaie.h"
#include "data/tables/documents.h"

#include <QWidget>

#include <memory>
#include <vector>

class LigneCompte;
class QLineEdit;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// The quotes or the invoices, newest first, live from the local table and
// found by number or customer; a row opens the document's page.
class ListeDocuments : public QWidget
{
public:
    // type: "devis" or "facture".
    ListeDocuments(SessionController &session, const QString &type, QWidget *parent = nullptr);
    ~ListeDocuments() override;

private:
    void _reconstruire();
    LigneCompte *_ligne(const DocumentLocal &document);

    SessionController &_session;
    QString _type;
    Monnaie _monnaie;
    std::vector<DocumentLocal> _documents;
    QLineEdit *_recherche;
    QVBoxLayout *_zone;
    QWidget *_contenu = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
