#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class PageTitree;
class QToolButton;
class QVBoxLayout;

// The frame every online screen puts around its content: a spinner until the
// first reply, the failure with "Réessayer" when none ever came, then the
// content under the offline band and the pending band its reply asks for. A
// reload keeps what is shown, and a failed one leaves it there unchanged. A
// screen that wants a fresh start builds a new frame.
//
// On a desktop, pulling the list down to refresh is the title-bar button of
// boutonActualiser, or the reload the content is given for its own buttons;
// F5 stays the whole window's synchronisation.
class ChargeurEnLigne : public QWidget
{
public:
    using Json = nlohmann::ordered_json;
    using Charger = std::function<QCoro::Task<Json>()>;
    // The content of a reply; recharger reads it again, for the content's own
    // buttons (after a decision, say).
    using Construire = std::function<QWidget *(const Json &reponse, const std::function<void()> &recharger)>;

    ChargeurEnLigne(Charger charger, Construire construire, QWidget *parent = nullptr);

    // Reads again without clearing what is shown; the first read starts by
    // itself once the frame is shown.
    void recharger();

    const std::optional<Json> &reponse() const { return _reponse; }
    const std::optional<QString> &erreur() const { return _erreur; }

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    QCoro::Task<> _lire();
    void _dessiner();
    QWidget *_vueEchec();
    QWidget *_vueReponse();

    Charger _charger;
    Construire _construire;
    std::optional<Json> _reponse;
    std::optional<QString> _erreur;
    bool _demarre = false;
    QVBoxLayout *_disposition;
    QWidget *_corps = nullptr;
};

// A title-bar button "Actualiser" that reloads the frame.
QToolButton *boutonActualiser(ChargeurEnLigne *chargeur);

// Shows the frame as the page's body, with the title-bar button that reloads
// it, in place of the frame and button before them (a new year or period
// reads afresh from the spinner).
void placerChargeur(PageTitree &page, ChargeurEnLigne *chargeur);
