#pragma once

#include "ui/audit/entree_audit.h"
#include "ui/audit/filtre_audit.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QWidget>

#include <vector>

class ChargeurEnLigne;
class QLabel;
class SessionController;

// The server's journal of the company's requests: who asked for what, when,
// and which failed. Read when the page opens and on refresh, the copy last
// read when offline; the search and the failed-only switch sift the last
// reply on the workstation, keep their values across reloads and send
// nothing.
class JournalAuditPage : public QWidget
{
public:
    explicit JournalAuditPage(SessionController &session, QWidget *parent = nullptr);

    ChargeurEnLigne *chargeur() const { return _chargeur; }

private:
    static QString _dateHeure(const std::optional<QDateTime> &date);
    static QWidget *_ligne(const EntreeAudit &entree);
    QWidget *_construire(const nlohmann::ordered_json &reponse);
    // Shows the rows that pass, in the reply's order, and counts them.
    void _filtrer();

    FiltreAudit _filtre;
    std::vector<EntreeAudit> _entrees;
    // One per entry, in the same order.
    std::vector<QPointer<QWidget>> _lignes;
    QPointer<QLabel> _compte;
    QPointer<QLabel> _aucune;
    ChargeurEnLigne *_chargeur;
};
