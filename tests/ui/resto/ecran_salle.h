#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/tables/resto_commandes.h"
#include "data/tables/resto_tables.h"

#include <QStringList>

#include <optional>

class CarteTable;
class QDialog;
class QPushButton;

// The restaurant's pages in a signed-in session: the user's rights as the
// test grants them, tables and orders written as a pull leaves them.
class EcranSalle : public EcranReferentiels
{
public:
    explicit EcranSalle(const QStringList &droits = {});

    // The route on top as that page, or null; the pages have no meta-object.
    template<class T>
    T *dessus() const
    {
        return dynamic_cast<T *>(sommet());
    }

    void table(const QString &uuid, const QString &numero, const QString &statut = QStringLiteral("libre"),
               TablesRestoLocalesCompanion autres = {});
    // An order created minutes after the bench's clock, from the table
    // given (none to take away).
    void commande(const QString &uuid, const std::optional<QString> &tableUuid, qint64 totalMineur,
                  const QString &statut = QStringLiteral("encours"), int minutes = 0,
                  const std::optional<QString> &numero = std::nullopt,
                  const std::optional<QString> &serveurNom = std::nullopt);

    CarteTable *carte(const QString &tableUuid) const;
    // The text of the card's label of that name, empty when it has none.
    QString texteCarte(const QString &tableUuid, const char *nom) const;
    // A press and a release on the card, short or held.
    void toucher(const QString &tableUuid, bool appuiLong = false);
    // The shown dialog of that name, waited for; null when none comes.
    QDialog *dialogueOuvert(const char *nom) const;
    // Whether a dialog of that name is shown now.
    bool dialogueVisible(const char *nom) const;
    // Every label text of the dialog.
    static QStringList textes(QDialog *dialogue);
    // The entries of the dialog, by their names, top first.
    static QStringList entrees(QDialog *dialogue);
    void choisir(const char *dialogue, const char *entree);
    // The outbox's types in queue order.
    QStringList types();
};
