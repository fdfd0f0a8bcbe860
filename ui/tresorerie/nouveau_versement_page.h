#pragma once

#include "domain/monnaie.h"
#include "socle/widgets/page_chargee.h"
#include "tresorerie/versements_a_faire.h"

#include <functional>
#include <optional>
#include <vector>

class BoutonOccupe;
class ChampTexte;
class QComboBox;
class QLabel;
class SessionController;

// The form that remits a till session's cash to a safe or an account: the
// sessions with cash left (the most recent chosen, its rest filled in), the
// destinations, the amount, a reference and a motive. Saving queues the
// remittance, starts a synchronisation and closes the page; a refusal stays
// under the form with what was typed.
class NouveauVersementPage : public PageChargee
{
    Q_OBJECT

public:
    // verse: called once a remittance is queued, before the page closes.
    NouveauVersementPage(SessionController &session, std::function<void()> verse = {}, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _choisir(int rang);
    void _enregistrer();
    void _signaler(const QString &erreur);

    SessionController &_session;
    std::function<void()> _verse;
    std::vector<SessionAVerser> _sessions;
    std::vector<DestinationVersement> _destinations;
    Monnaie _monnaie = Monnaie::parDefaut();
    QComboBox *_choixSession = nullptr;
    QComboBox *_destination = nullptr;
    ChampTexte *_montant = nullptr;
    ChampTexte *_reference = nullptr;
    ChampTexte *_motif = nullptr;
    QLabel *_erreur = nullptr;
    BoutonOccupe *_bouton = nullptr;
};
