#pragma once

#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"

#include <QDate>

#include <memory>
#include <vector>

class QLabel;
class SessionController;

// One manual balanced entry: its label, its date, and two lines or more with
// their account, amount and side; the totals and the balance follow every
// keystroke. The service checks the entry; the page closes once it is queued.
class EcritureManuellePage : public PageChargee
{
public:
    explicit EcritureManuellePage(SessionController &session, QDateTime maintenant = QDateTime::currentDateTime(),
                                  QWidget *parent = nullptr);
    ~EcritureManuellePage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    struct LigneForm
    {
        QString compte{};
        QString montant{};
        bool debit = true;
    };

    QWidget *_ligne(LigneForm &ligne, qsizetype indice);
    QWidget *_ligneDate();
    void _choisirDate();
    void _actualiserTotaux();
    void _valider();

    SessionController &_session;
    QString _libelle;
    QDate _date;
    // Held by pointer: the fields write into their line whatever is added
    // or removed around it.
    std::vector<std::unique_ptr<LigneForm>> _lignes;
    // Amounts are read in it; the default until the company's is read.
    Monnaie _monnaie = Monnaie::parDefaut();

    QLabel *_texteDate = nullptr;
    QLabel *_totalDebit = nullptr;
    QLabel *_totalCredit = nullptr;
    QLabel *_equilibre = nullptr;
};
