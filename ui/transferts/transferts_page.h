#pragma once

#include "socle/widgets/page_titree.h"

#include <nlohmann/json.hpp>

class BoutonFlottant;
class ChargeurEnLigne;
class SessionController;

// The company's stock transfers as the server lists them, each opening its
// detail; a new one is made here when the server lets the user manage them.
class TransfertsPage : public PageTitree
{
public:
    explicit TransfertsPage(SessionController &session, QWidget *parent = nullptr);

private:
    // A new loading frame: the list read afresh from the progress indicator.
    void _charger();
    QWidget *_construire(const nlohmann::ordered_json &reponse, const std::function<void()> &recharger);
    QWidget *_ligne(const nlohmann::ordered_json &transfert, const std::function<void()> &recharger);
    void _nouveau();

    SessionController &_session;
    BoutonFlottant *_bouton;
};
