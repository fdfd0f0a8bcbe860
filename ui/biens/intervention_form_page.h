#pragma once

#include "data/tables/biens.h"
#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <QDate>

#include <optional>
#include <vector>

class ChampTexte;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class SessionController;

// A new follow-up line: a maintenance, an expense or a visit of a property,
// on a day, with its cost, its contact and its details.
class InterventionFormPage : public PageChargee
{
public:
    // bienUuid: the property, fixed; none lets the form choose it.
    InterventionFormPage(SessionController &session, std::optional<QString> bienUuid, QString genre, Monnaie monnaie,
                         QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _montrerLibelles();
    void _choisirDate();
    void _enregistrer();

    SessionController &_session;
    bool _bienFixe;
    std::optional<QString> _bienUuid;
    QString _genre;
    Monnaie _monnaie;
    QDate _date;
    std::vector<BienLocal> _biens;

    QComboBox *_bien = nullptr;
    ChampTexte *_titre = nullptr;
    ChampTexte *_montant = nullptr;
    QLabel *_texteDate = nullptr;
    ChampTexte *_contact = nullptr;
    ChampTexte *_telephone = nullptr;
    QPlainTextEdit *_details = nullptr;
};
