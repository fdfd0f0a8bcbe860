#pragma once

#include <QWidget>

#include <memory>

class AvecAttente;
class Interrupteur;
class ListeProduits;
class QLineEdit;
class QListView;
class RequeteSurveillee;
class SessionController;

// The catalogue's products, live from the local table and ordered by label,
// filtered by a search on the label or the barcode; the inactive ones only
// on demand. A product whose change still waits for the server carries the
// waiting badge.
class ProduitsPage : public QWidget
{
public:
    explicit ProduitsPage(SessionController &session, QWidget *parent = nullptr);
    ~ProduitsPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);
    void _filtrer();

    ListeProduits *_modele;
    // Outlives the rebuilds, so that its scroll position stays.
    QListView *_vue;
    QLineEdit *_recherche;
    Interrupteur *_inactifs;
    AvecAttente *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
