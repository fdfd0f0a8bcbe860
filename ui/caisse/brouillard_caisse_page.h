#pragma once

#include "caisse/brouillard.h"
#include "ui/caisse/charge_brouillard.h"

#include <QWidget>

#include <optional>
#include <vector>

class PageTitree;
class QComboBox;
class SessionController;

// The cash journal of one till session: its float, each valid sale with its
// payments, the cash expected in the drawer and what was declared. Without a
// session, the most recent one; another is chosen among the 50 latest. It
// writes nothing.
class BrouillardCaissePage : public QWidget
{
public:
    explicit BrouillardCaissePage(SessionController &session, std::optional<QString> sessionUuid = std::nullopt,
                                  QWidget *parent = nullptr);
    ~BrouillardCaissePage() override;

private:
    // The common data, once for the page's life, then the journal.
    void _charger();
    // Again at every choice of session.
    void _chargerJournal();
    QWidget *_corps(const std::vector<SessionBrouillard> &sessions, const std::optional<Brouillard> &brouillard);
    QComboBox *_choix(const std::vector<SessionBrouillard> &sessions, const QString &montree);
    QWidget *_ligneVente(const LigneBrouillard &ligne);
    QWidget *_resume(const Brouillard &brouillard);

    SessionController &_session;
    const std::optional<QString> _sessionUuid;
    std::optional<QString> _choisie;
    std::optional<ChargeBrouillard> _charge;
    PageTitree *_page;
};
