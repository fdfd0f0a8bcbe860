#pragma once

#include "ui/listes/page_liste.h"

class Interrupteur;
class ModeleFournisseurs;
class QLineEdit;
class SessionController;

// The company's suppliers by name, live from the local table, the
// deactivated ones struck through and shown only on request; a supplier
// opens in its form.
class FournisseursPage : public PageListe
{
public:
    explicit FournisseursPage(SessionController &session, QWidget *parent = nullptr);
    ~FournisseursPage() override;

private:
    void _filtrer();

    // None without an open company.
    ModeleFournisseurs *_modele = nullptr;
    QLineEdit *_recherche;
    Interrupteur *_desactives;
};
