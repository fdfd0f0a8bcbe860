#pragma once

#include "tests/ui/biens/ecran_biens.h"

#include <QDate>
#include <QStringList>

class QPushButton;

// The sale and lease pages in a signed-in session holding every property
// right unless told otherwise, with their customers.
class EcranContrats : public EcranBiens
{
public:
    static const QStringList tousLesDroitsContrats;

    explicit EcranContrats(const QStringList &droits = tousLesDroitsContrats);

    void client(const char *uuid, const char *nom);
    // The day by the session's clock.
    QDate aujourdhui();
    // Only these rights from now on.
    void restreindre(const QStringList &droits);
    // The route on top as that page, or null.
    template<class T>
    T *haut() const
    {
        return dynamic_cast<T *>(sommet());
    }
    // A list page pushed over a first route, once it shows its lines or its empty text.
    void ouvrirListe(QWidget *page);
    void attendreListe();
    QPushButton *bouton(const char *nom) const;
    void appuyer(const char *nom);
    // Picks the customer of that name in the sheet the row of that name opens.
    void choisirClient(const char *ligne, const QString &nom);
    // The amount dialog answered with texte, its proposal given back.
    QString saisirMontant(const QString &texte);
};
