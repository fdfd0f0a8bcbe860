#pragma once

#include "data/tables/clients.h"
#include "data/tables/resto_tables.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <optional>
#include <vector>

class ChampTexte;
class QPushButton;
class QVBoxLayout;
class SessionController;

// A new table booking, or the changes to one: a registered customer or the
// name of a walk-in one, the day, time, length, party size, estimated
// amount, table and notes. What was typed stays over the page's rebuilds and
// over a refusal, shown on the red bar.
class ReservationTableFormPage : public PageChargee
{
public:
    explicit ReservationTableFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                                      QWidget *parent = nullptr);
    ~ReservationTableFormPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_choixClient();
    QWidget *_choixTable();
    void _placerDate();
    void _enregistrer();

    SessionController &_session;
    std::optional<QString> _uuid;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::vector<TableRestoLocale> _tables;
    std::vector<ClientLocal> _clients;

    QString _nom;
    QString _telephone;
    QString _email;
    QString _heure = QStringLiteral("19:00");
    QString _duree = QStringLiteral("90");
    QString _personnes = QStringLiteral("2");
    QString _montant;
    QString _notes;
    std::optional<QString> _jour;
    std::optional<QString> _table;
    std::optional<QString> _client;
    bool _enregistrement = false;
    std::optional<QString> _erreur;
    // A refused field by its name, with the message under it.
    struct Refus
    {
        QString champ;
        QString message;
    };
    std::optional<Refus> _refus;

    // Rebuilt, the form marks the refused field and puts the cursor there.
    void _montrerRefus();

    ChampTexte *_champNom = nullptr;
    QVBoxLayout *_date = nullptr;
};
