#pragma once

#include "tests/serveur/serveur_essai.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The server's budgets, projects and results on a local test server: the
// budgets of a year (GET "/budgets?annee=..."), one budget with its analysis
// and lines (GET "/budgets/<uuid>"), the projects (GET "/gestion/projets"),
// the results of a period (GET "/rendement?debut=...&fin=...") and the
// decisions on a budget or a project (POST ".../<uuid>/decision"). A decision
// moves the record's status and the actions it offers, whether it was posted
// or pushed as a queued operation.
class BudgetsEssai
{
public:
    struct Decision
    {
        QString uuid;
        QString action;
        // Absent when the body carried none.
        std::optional<QString> motif;
    };

    // Requests that autorisee turns down get 401.
    explicit BudgetsEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee = {});

    // A budget of that year as its detail reads: "budget" (with "uuid" and
    // "statut"), "analyse", "lignes"; its "actions" follow its status, unless
    // it brings its own.
    void ajouterBudget(int annee, nlohmann::ordered_json detail);
    // A project as the list shows it, its "actions" following its "decision"
    // unless it brings its own.
    void ajouterProjet(nlohmann::ordered_json projet);
    // The reply of "/rendement", whatever the period.
    void definirRendement(nlohmann::ordered_json rendement);
    // Decisions are answered 403 from now on.
    void refuserDecisions();
    // The network goes: no request reaches the server (ServeurEssai::couperReseau).
    void couper();
    // The network is back.
    void retablir();

    // An operation the push accepted: a budget's or a project's decision.
    void appliquer(const QString &type, const nlohmann::ordered_json &payload);

    // The management snapshot's sections: the year's budgets as the list
    // shows them, each with its "detail"; the projects as their list.
    nlohmann::ordered_json sectionBudgets(int annee) const;
    nlohmann::ordered_json sectionProjets() const;

    const std::vector<Decision> &decisionsBudgets() const { return _decisionsBudgets; }
    const std::vector<Decision> &decisionsProjets() const { return _decisionsProjets; }
    // The budget's detail or the project as the server holds it now; null when unknown.
    nlohmann::ordered_json budget(const QString &uuid) const;
    nlohmann::ordered_json projet(const QString &uuid) const;

private:
    struct Budget
    {
        int annee;
        nlohmann::ordered_json detail;
    };

    // None when the request may go on, else the answer it gets.
    std::optional<ReponseEssai> _garde(const RequeteRecue &requete) const;
    ReponseEssai _liste(const RequeteRecue &requete) const;
    // The year's budgets as the list shows them, with their detail when asked.
    nlohmann::ordered_json _budgetsDe(int annee, bool avecDetail) const;
    ReponseEssai _decider(bool projet, const QString &uuid, const RequeteRecue &requete);
    // Empty when done, else the refusal's status and message.
    std::optional<std::pair<int, QString>> _appliquerDecision(bool projet, const QString &uuid,
                                                              const QString &action,
                                                              const std::optional<QString> &motif);
    Budget *_budget(const QString &uuid);
    nlohmann::ordered_json *_projet(const QString &uuid);

    ServeurEssai &_serveur;
    std::function<bool(const RequeteRecue &)> _autorisee;
    bool _refuser = false;
    std::vector<Budget> _budgets;
    std::vector<nlohmann::ordered_json> _projets;
    nlohmann::ordered_json _rendement;
    std::vector<Decision> _decisionsBudgets;
    std::vector<Decision> _decisionsProjets;
};
