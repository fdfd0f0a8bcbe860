#pragma once

#include <QString>
#include <QWidget>

class BoutonFlottant;
class QStackedWidget;
class QTabBar;
class SessionController;

// The quotes, the invoices and the items to remind, one tab each; the
// floating button asks for a new document of the tab's type.
class DocumentsPage : public QWidget
{
    Q_OBJECT

public:
    // onglet: 0 quotes, 1 invoices, 2 items to remind.
    explicit DocumentsPage(SessionController &session, int onglet = 0, QWidget *parent = nullptr);

    QTabBar *onglets() const { return _onglets; }

signals:
    // type: "devis" or "facture".
    void formulaireDemande(const QString &type);

private:
    BoutonFlottant *_bouton(const QString &type, const QString &libelle);
    void _suivreOnglet(int onglet);

    bool _peutCreer;
    QTabBar *_onglets;
    QStackedWidget *_pages;
    BoutonFlottant *_nouveauDevis;
    BoutonFlottant *_nouvelleFacture;
};
