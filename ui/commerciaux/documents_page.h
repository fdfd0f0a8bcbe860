#pragma once

#include "ui/commun/page_onglets.h"

// The quotes, the invoices and the items to remind, one tab each; the
// floating button asks for a new document of the tab's type.
class DocumentsPage : public PageOnglets
{
    Q_OBJECT

public:
    // onglet: 0 quotes, 1 invoices, 2 items to remind.
    explicit DocumentsPage(SessionController &session, int onglet = 0, QWidget *parent = nullptr);

signals:
    // type: "devis" or "facture".
    void formulaireDemande(const QString &type);

private:
    void _bouton(int onglet, bool permis, const QString &type, const QString &libelle);
};
