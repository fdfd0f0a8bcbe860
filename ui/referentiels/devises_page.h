#pragma once

#include "data/tables/referentiels.h"

#include <QSet>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

class AvecAttente;
class RequeteSurveillee;
class SessionController;

// The company's currencies as the server lists them, live from the local
// tables: their symbol, conversion rate and flag changed through the
// reference-list service; the base currency stays on at the rate 1.
class DevisesPage : public QWidget
{
public:
    explicit DevisesPage(SessionController &session, QWidget *parent = nullptr);
    ~DevisesPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);
    void _modifier(const QString &codeIso, const nlohmann::ordered_json &changements);
    void _ouvrirDialogue(const DeviseLocale &devise);

    SessionController &_session;
    std::optional<QString> _deviseBase;
    std::vector<DeviseLocale> _devises;
    AvecAttente *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillanceSociete;
    std::unique_ptr<RequeteSurveillee> _surveillanceDevises;
};
