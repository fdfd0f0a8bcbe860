#pragma once

#include "data/tables/referentiels.h"
#include "ui/listes/page_liste.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class SessionController;

// The company's currencies as the server lists them, live from the local
// tables: their symbol, conversion rate and flag changed through the
// reference-list service; the base currency stays on at the rate 1.
class DevisesPage : public PageListe
{
public:
    explicit DevisesPage(SessionController &session, QWidget *parent = nullptr);
    ~DevisesPage() override;

private:
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);
    bool _modifier(const QString &codeIso, const nlohmann::ordered_json &changements);
    void _ouvrirDialogue(const DeviseLocale &devise);

    SessionController &_session;
    std::optional<QString> _deviseBase;
    std::vector<DeviseLocale> _devises;
};
