#pragma once

#include "stocks/saisie_livraison.h"
#include "ui/listes/page_liste.h"

#include <QCoro/QCoroTask>

#include <QStringList>

#include <vector>

class BoutonFlottant;
class SessionController;

// The batches still holding goods that carry an expiry date, the first to
// expire first, read again whenever a batch changes; the expired ones can be
// ticked and marked down together.
class PeremptionPage : public PageListe
{
public:
    explicit PeremptionPage(SessionController &session, QWidget *parent = nullptr);
    ~PeremptionPage() override;

private:
    void _lire();
    // Shown while something is ticked, with how many.
    void _majBouton();
    QWidget *_ligne(const EntreePeremption &entree);
    QCoro::Task<> _demarquer();

    SessionController &_session;
    std::vector<EntreePeremption> _lots;
    // In the order ticked, which is the order they are marked down in.
    QStringList _selection;
    BoutonFlottant *_bouton;
};
