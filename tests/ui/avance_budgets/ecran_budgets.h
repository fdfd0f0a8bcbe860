#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "tests/serveur/budgets_essai.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class LigneCompte;
class QPushButton;

// The budgets, projects and results screens in a signed-in session, on a
// local server that holds a few budgets of 2026 and 2025 and two projects,
// with the ways a test reads what the screens show and answers their dialogs.
class EcranBudgets : public EcranReferentiels
{
public:
    // Canonical uuids of the budgets and projects the server starts with.
    static constexpr const char *budgetSoumis = "0b6f3c2a-1d4e-4f5a-9b8c-7d6e5f4a3b21";
    static constexpr const char *budgetAccepte = "1c7a4d3b-2e5f-4a6b-8c9d-0e1f2a3b4c5d";
    static constexpr const char *budgetAnneePassee = "2d8b5e4c-3f6a-4b7c-9dae-1f2a3b4c5d6e";
    static constexpr const char *projetVitrine = "3e9c6f5d-4a7b-4c8d-8ebf-2a3b4c5d6e7f";
    static constexpr const char *projetEntrepot = "4fad7a6e-5b8c-4d9e-9fc0-3b4c5d6e7f80";

    // avecDonnees: the server starts with its budgets and projects.
    explicit EcranBudgets(bool avecDonnees = true);

    // The detail of a budget as the server sends it.
    static nlohmann::ordered_json budget(const char *uuid, const char *statut, nlohmann::ordered_json analyse,
                                         nlohmann::ordered_json lignes = nlohmann::ordered_json::array());
    // The company counts in euros, 2 decimals.
    void enEuros();
    // Nothing answers any more: the reads, the decisions, the push.
    void couperReseau();
    // The network is back; the push hands the decisions to the server.
    void retablirReseau();

    void ouvrirBudgets();
    void ouvrirDetail(const QString &uuid);
    void ouvrirProjets();
    void ouvrirRendement();

    // The widgets of that name on screen in the top page: a body replaced is
    // hidden at once but deleted later.
    template<class T>
    std::vector<T *> visibles(const char *nom) const
    {
        std::vector<T *> trouves;
        for (T *widget : sommet()->findChildren<T *>(QLatin1StringView(nom)))
            if (widget->isVisible())
                trouves.push_back(widget);
        return trouves;
    }
    template<class T>
    T *visible(const char *nom) const
    {
        const std::vector<T *> trouves = visibles<T>(nom);
        return trouves.empty() ? nullptr : trouves.front();
    }

    // The rows of that name on the top page, top first, once count are shown.
    std::vector<LigneCompte *> attendreLignes(const char *nom, size_t nombre) const;
    // The decision buttons on the top page, in order, once count are shown.
    std::vector<QPushButton *> attendreDecisions(size_t nombre) const;
    QStringList libellesDecisions() const;
    // The text of the label of that name on the top page; empty without it.
    QString texte(const char *nom) const;
    // What the loader shows: its spinner, its error with the retry, and the
    // bands over a reply kept or waiting for the server (empty when hidden).
    bool enChargement() const;
    QString attendreErreur() const;
    void reessayer();
    QString bandeauHorsLigne() const;
    QString bandeauAttente() const;
    // The reason dialog, answered: with a text and "Valider", or left.
    void motif(const std::optional<QString> &texte);
    // The bar's text once the decision's flow shows one.
    QString attendreSnack();

    // The decisions posted to the server, oldest first.
    std::vector<RequeteRecue> decisionsEnvoyees() const;
    // The payloads of the outbox rows of that type.
    std::vector<nlohmann::ordered_json> enFile(const char *type);

    BudgetsEssai serveur;
};
