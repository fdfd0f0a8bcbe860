#pragma once

#include <QPointer>
#include <QStackedWidget>

// The application's stack of routes: the first one is the page the state
// chose, the others were opened above it; the top one is shown.
class Navigateur : public QStackedWidget
{
    Q_OBJECT

public:
    explicit Navigateur(QWidget *parent = nullptr);

    // Replaces route 0 and keeps the routes above it.
    void definirPremiere(QWidget *page);
    void empiler(QWidget *page);
    // Pops the top route; the first one stays.
    void retour();
    void fermerAuDessusDuPremier();
    // Pushes page and removes every route below it but the first.
    void allerA(QWidget *page);

    int profondeur() const { return count(); }
    QWidget *premiere() const { return widget(0); }
    QWidget *sommet() const { return count() > 0 ? widget(count() - 1) : nullptr; }

Q_SIGNALS:
    void routesChangees();

private:
    void _retirerRoute(int index);
    void _montrerSommet();
};

// Takes a widget off the screen for good: hidden, deleted later, and never
// "shown" again for estAffichee, nor is anything inside it.
void retirer(QWidget *widget);

// Whether a page is still shown after an await: alive, not taken off, and
// still on its route stack when it sits in one (a page outside any
// navigator, as in a dialog or a test, only has to be alive).
bool estAffichee(const QPointer<QWidget> &page);
