#pragma once

#include "tests/ui/gestion/ecran_gestion.h"

#include "etiquettes/etiquettes_service.h"

#include <QStringList>

class ChampTexte;
class QComboBox;
class QLabel;

// A signed-in company holding products to label, in XOF, with the labels
// page or the model editor on top of the route stack.
class EcranEtiquettes : public EcranGestion
{
public:
    // Riz 5 kg (p-riz, 6001234567899, 3 500), Savon (p-savon, no barcode,
    // 500), Sel fin (p-sel, 77, 250), and the inactive Ancien (p-ancien).
    EcranEtiquettes();

    // The labels page as the first route, once loaded.
    void ouvrir(const QStringList &preselection = {});
    EtiquettesService service();

    // The named widget of the page on top, waited for.
    template<class T>
    T *attendu(const QString &nom) const
    {
        T *trouve = nullptr;
        BancSession::attendreQue([&] { return (trouve = trouver<T>(nom)) != nullptr; });
        return trouve;
    }
    QString titre() const;
    QString resume() const;
    QStringList produitsMontres() const;
    // The count shown on a product's row, 0 when not ticked.
    int quantite(const QString &uuid) const;
    void cliquer(const QString &nom);
    void cliquerSurProduit(const QString &uuid, const QString &bouton);
    void rechercher(const QString &texte);
    QComboBox *modeles() const;
    void choisirModele(const QString &nom);
    // In the editor on top.
    void saisir(const QString &champ, const QString &texte);
    // Waits for the route on top to be the page of that object name.
    bool auSommet(const QString &nom) const;
};
