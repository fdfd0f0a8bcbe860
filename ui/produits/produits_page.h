#pragma once

#include "ui/listes/page_liste.h"

class Interrupteur;
class ListeProduits;
class QLineEdit;
class SessionController;

// The catalogue's products, live from the local table and ordered by label,
// read as the list scrolls and filtered by a search on the label or the
// barcode; the inactive ones only on demand. A product whose change still waits for the server carries the
// waiting badge.
class ProduitsPage : public PageListe
{
public:
    explicit ProduitsPage(SessionController &session, QWidget *parent = nullptr);
    ~ProduitsPage() override;

private:
    void _filtrer();

    // None without an open company.
    ListeProduits *_modele = nullptr;
    QLineEdit *_recherche;
    Interrupteur *_inactifs;
};
