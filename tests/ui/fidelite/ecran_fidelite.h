#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/tables/fidelite.h"

#include <QString>
#include <QStringList>

#include <optional>

class ChampTexte;
class FideliteService;
class QComboBox;
class QPushButton;

// The loyalty screens in a signed-in session whose base currency is XOF,
// holding the loyalty rights given (all of them unless told).
class EcranFidelite : public EcranReferentiels
{
public:
    static const QStringList tousLesDroits;

    explicit EcranFidelite(const QStringList &droits = tousLesDroits);

    FideliteService &service();
    // Rows as the pull writes them.
    void palier(const char *uuid, const char *libelle, qint64 seuil, const char *type,
                std::optional<qint64> valeur = std::nullopt, const char *statut = "ac",
                std::optional<QString> produit = std::nullopt);
    void produit(const char *uuid, const char *libelle, const char *statut = "ac");
    void client(const char *uuid, const char *nom, std::optional<QString> code, qint64 points = 0);
    void recompense(const char *uuid, const char *client, const char *palier, const char *statut,
                    const char *obtenueLe);
    void mouvement(const char *uuid, const char *client, qint64 points, qint64 apres, const char *type,
                   const char *le);
    std::vector<PalierFideliteLocal> paliers();

    // The loyalty page as the first route, on the tab given (0 or 1).
    void ouvrir(int onglet = 0);
    // The programme tab once its settings are read.
    QWidget *programme();
    static void remplacer(ChampTexte *champ, const QString &texte);
    QPushButton *bouton(const char *nom) const;

    // The tier form, open once the button or the row was pressed.
    QDialog *formulaire();
    static QComboBox *liste(QDialog *dialogue, const char *nom);
    static void choisir(QDialog *dialogue, const char *nom, const QString &texte);
};
