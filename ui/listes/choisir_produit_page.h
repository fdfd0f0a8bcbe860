#pragma once

#include <QSet>
#include <QWidget>

#include <memory>

class ProduitsAChoisir;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class RequeteSurveillee;
class SessionController;

// Picks one active product, live from the local table and ordered by label,
// found by label or barcode, typed or scanned. A row, or Enter on a search
// that lists one product, announces its product and the page closes; going
// back announces nothing.
class ChoisirProduitPage : public QWidget
{
    Q_OBJECT

public:
    // exclus: the products the caller already holds, never offered.
    ChoisirProduitPage(SessionController &session, const QString &titre, QSet<QString> exclus = {},
                       QWidget *parent = nullptr);
    ~ChoisirProduitPage() override;

Q_SIGNALS:
    void produitChoisi(const QString &uuid);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _choisir(const QModelIndex &index);
    void _montrer();
    void _scanner();

    ProduitsAChoisir *_modele;
    QLineEdit *_recherche;
    QListView *_vue;
    QWidget *_vide;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
