#pragma once

#include "rapports/catalogue_rapports.h"
#include "rapports/rapports_service.h"
#include "domain/monnaie.h"
#include "ui/rapports/elements_rapport.h"
#include "ui/rapports/exports_rapport.h"
#include "ui/rapports/periode_rapport.h"

#include <QDateTime>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class PageTitree;
class QVBoxLayout;
class SessionController;
struct DocumentSimple;

// The one screen of every report of the catalogue: its period or year, its
// figures as tiles, lines and bars, its text and its printable document.
// Every change of a choice starts a new load; only the last one started is
// shown, and a load that fails or whose figures cannot be shown leaves a
// message, never the progress indicator.
class RapportPage : public QWidget
{
    Q_OBJECT

public:
    using Horloge = std::function<QDateTime()>;

    RapportPage(SessionController &session, const EntreeRapport &entree, Horloge horloge = &QDateTime::currentDateTime,
                QWidget *parent = nullptr);

    const EntreeRapport &entree() const { return _entree; }

    // Starts a new load with the current choices.
    void _recharger();
    // The first and last day of the current period.
    PlageDates _bornes() const;
    void _choisirPeriode(PeriodeRapport periode);
    // The parameters the next load sends.
    ParametresRapport _parametres() const;
    // The text shared; the document printed or shared as PDF. Both throw
    // while no load has succeeded.
    QString _texte() const;
    DocumentSimple _document() const;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    enum class Etat { attente, chargement, echec, pret };

    QCoro::Task<> _charger(int numero, QString cle, ParametresRapport params);
    void _construireControles();
    void _montrer();
    std::optional<PlageDates> _periodeExportee() const;
    void _exigerChiffres() const;

    SessionController &_session;
    EntreeRapport _entree;
    Horloge _horloge;
    PageTitree *_page;
    QWidget *_controles;
    QVBoxLayout *_dispositionControles;

    PeriodeRapport _periode = PeriodeRapport::mois;
    std::optional<PlageDates> _plage;
    int _annee;
    QString _groupe = QStringLiteral("jour");
    Monnaie _monnaie = Monnaie::parDefaut();

    bool _ouverte = false;
    // Each load gets the next number; an answer of an older one is dropped.
    int _derniereCharge = 0;
    Etat _etat = Etat::attente;
    QString _message;
    OrigineRapport _origine;
    std::vector<ElementRapport> _elements;
};
