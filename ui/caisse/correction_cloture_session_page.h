#pragma once

#include "caisse/historique_cloture.h"
#include "domain/monnaie.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class PageTitree;
class QLabel;
class QLineEdit;
class SessionController;

// The correction sheet of one closed till session: what was declared and
// what is in force, the form that asks for a correction or the open
// request's card to change or withdraw it, then the session's closing
// history, which copies as CSV text. The amount and reason fields are the
// same for both forms and keep their text until an action succeeds.
class CorrectionClotureSessionPage : public QWidget
{
public:
    CorrectionClotureSessionPage(SessionController &session, QString sessionUuid, QWidget *parent = nullptr);

private:
    // Reads the history again and rebuilds the sheet from it.
    void _recharger();
    QWidget *_construire();
    QWidget *_resume(const EffectifCloture &effectif);
    QWidget *_formulaire(const EffectifCloture &effectif);
    QWidget *_demandeEnCours(const CorrectionEnCours &correction);
    QWidget *_enteteHistorique();
    QWidget *_carte(const LigneHistoriqueCloture &ligne);
    void _exporter();
    // Runs one till operation. Done: empties both fields, says so and reads
    // the history again. Refused: the reason on a red bar, the fields kept.
    void _agir(const std::function<void()> &action, const QString &succes);
    // The typed amount in minor units; none while the text is no number.
    std::optional<qint64> _montantTape() const;
    // What the actions take: a text that is no number counts as one unit
    // below zero, which the till refuses as negative.
    qint64 _montantSaisi() const;
    void _majApercu();

    SessionController &_session;
    QString _sessionUuid;
    PageTitree *_page;
    QLineEdit *_montant;
    QLineEdit *_motif;
    QPointer<QLabel> _apercu;
    // The gap in force, before the typed amount.
    qint64 _ecartEffectif = 0;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::vector<LigneHistoriqueCloture> _historique;
};
