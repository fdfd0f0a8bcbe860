#pragma once

#include <QWidget>

class AvecAttente;
class Interrupteur;
class ListeProduits;
class QLineEdit;
class QListView;
class SessionController;

// The catalogue's products, live from the local table and ordered by label,
// read as the list scrolls and filtered by a search on the label or the
// barcode; the inactive ones only on demand. A product whose change still waits for the server carries the
// waiting badge.
class ProduitsPage : public QWidget
{
public:
    explicit ProduitsPage(SessionController &session, QWidget *parent = nullptr);
    ~ProduitsPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);
    bool _estVide() const;
    void _montrerVide();
    void _filtrer();

    // None without an open company.
    ListeProduits *_modele = nullptr;
    // Outlives the rebuilds, so that its scroll position stays.
    QListView *_vue;
    QLineEdit *_recherche;
    Interrupteur *_inactifs;
    AvecAttente *_liste = nullptr;
    // Whether the list shows the empty text.
    bool _vide = true;
};
