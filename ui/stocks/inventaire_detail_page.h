#pragma once

#include "data/abonnement.h"
#include "data/tables/inventaires.h"
#include "documents/document_simple.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <QHash>

#include <optional>
#include <vector>

class ChampTexte;
class QToolButton;
class SessionController;

// One inventory: its lines by product name, each with its book quantity and
// a field for the counted one, saved, validated or deleted through the stock
// service while the inventory is being counted, and printed as its
// "Inventaire". The page follows the stored rows; what the user typed
// survives their refreshes.
class InventaireDetailPage : public PageChargee
{
public:
    InventaireDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~InventaireDetailPage() override;

    DocumentSimple document() const;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    struct Ligne
    {
        InventaireDetailLocal detail;
        QString nom;
    };

    bool _encours() const;
    void _ajouterActions();
    QWidget *_entete();
    QWidget *_ligne(const Ligne &ligne);
    void _filtrer(const QString &filtre);
    // False when a field is invalid or the service refused the count: what
    // is stored then is not what was typed.
    bool _enregistrerComptage();
    QCoro::Task<> _valider();
    void _scannerProduit();

    SessionController &_session;
    QString _uuid;
    std::optional<InventaireLocal> _inventaire;
    std::vector<Ligne> _lignes;
    // The typed text of each line, by line uuid; filled once from the stored count.
    QHash<QString, QString> _champs;
    QString _filtre;
    // The shown rows and their product names in lower case, for the filter.
    std::vector<std::pair<QWidget *, QString>> _rangees;
    // The count field of each shown line, by line uuid.
    QHash<QString, ChampTexte *> _zones;
    Monnaie _monnaie = Monnaie::parDefaut();
    QToolButton *_suppression = nullptr;
    Abonnement _abonnement;
};
