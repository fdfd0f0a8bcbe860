#pragma once

#include "data/tables/tresorerie_mouvements.h"
#include "domain/monnaie.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/page_chargee.h"
#include "tresorerie/operations_tresorerie.h"
#include "tresorerie/soldes_estimes.h"
#include "ui/tresorerie/dialogue_operation.h"

#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;
class SessionController;

// What the safe page and the account page share: the unsent operations,
// the requests with their decisions, the boxes with their estimated
// balances, and the dialog of each operation. Every action queues one
// operation, which leaves with the scheduler's next run; the page then
// reads again.
class PageOperationsTresorerie : public PageChargee
{
protected:
    PageOperationsTresorerie(SessionController &session, const QString &titre, const QString &sansDroit,
                             QWidget *parent);

    // The side's service, for the load and for the actions.
    virtual OperationsTresorerie &service() = 0;
    virtual std::vector<OperationEnAttenteEnvoi> enAttenteEnvoi() = 0;
    virtual QString nature() const = 0;
    // Reads the side's own boxes.
    virtual void lireCaisses(AppDatabase &db) = 0;
    // The name of the active box a request is about, "—" when none is.
    virtual QString nomCaisse(const std::optional<QString> &uuid) const = 0;
    // The third section: the boxes with their balances and buttons.
    virtual void ajouterCaisses(QVBoxLayout *disposition) = 0;

    // The buttons of the operations under a box, parRangee a row: the column
    // holds no more of their labels.
    QWidget *boutons(const QString &nom, const std::vector<std::pair<QString, std::function<void()>>> &actions,
                     int parRangee, int retrait = 0);
    // A box's line: its icon, name and subtitle, its estimated balance.
    QWidget *ligneCaisse(const QString &nom, icones::Forme icone, const QString &titre, const QString &sousTitre,
                         qint64 solde, qint64 delta, int retrait = 0);
    // Opens the dialog; its amount, motive and target go to operer as typed.
    void saisir(const QString &titre, std::optional<DialogueOperation::Cibles> cibles, bool avecReference,
                std::function<void(const SaisieOperation &)> operer);

    SessionController &_session;
    bool _peutOperer = false;
    bool _peutValider = false;
    Monnaie _monnaie = Monnaie::parDefaut();
    SoldesEstimes _soldes;

private:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;
    QWidget *_enAttente(const OperationEnAttenteEnvoi &operation) const;
    QWidget *_demande(const OperationTresorerieAttenteLocale &demande);
    void _decider(QWidget *ligne, const QString &demandeUuid, bool valider);
    // Runs one action through the page's failure door; done, shows succes
    // and reads again.
    bool _executer(const std::function<void()> &action, const QString &succes);

    QString _sansDroit;
    std::vector<OperationTresorerieAttenteLocale> _demandes;
    QSet<QString> _decisions;
    std::vector<OperationEnAttenteEnvoi> _nonEnvoyees;
};
