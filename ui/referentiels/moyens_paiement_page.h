#pragma once

#include "data/tables/referentiels.h"
#include "ui/listes/page_liste.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class SessionController;

// The payment means in their display order, live from the local table:
// added, renamed, moved up, switched on or off and deleted through the
// reference-list service; cash and credit stay on and stay.
class MoyensPaiementPage : public PageListe
{
public:
    explicit MoyensPaiementPage(SessionController &session, QWidget *parent = nullptr);
    ~MoyensPaiementPage() override;

private:
    QWidget *_ligne(size_t indice, bool enAttente);
    bool _modifier(const QString &code, const nlohmann::ordered_json &changements);
    void _ouvrirDialogue(const std::optional<MoyenPaiementLocal> &moyen);
    QCoro::Task<> _supprimer(QString code);

    SessionController &_session;
    std::vector<MoyenPaiementLocal> _moyens;
};
