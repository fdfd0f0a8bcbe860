#pragma once

#include "core/lanceur_processus.h"

#include <QTimer>

#include <QCoro/QCoroSignal>

#include <vector>

// Stands for Windows: keeps every request and answers with the issue given,
// at once or, when held, only once liberer() is called.
class LanceurEssai : public LanceurProcessus
{
public:
    QCoro::Task<IssueProcessus> lancer(DemandeProcessus demande) override
    {
        demandes.push_back(demande);
        const IssueProcessus reponse = issue;
        if (retenir)
            co_await qCoro(&_liberation, &QTimer::timeout);
        co_return reponse;
    }

    LanceurEssai() { _liberation.setSingleShot(true); }

    void liberer() { _liberation.start(0); }

    // Windows' answer when PowerShell exits with this code and output.
    static IssueProcessus sortie(int code, QByteArray texte = {})
    {
        IssueProcessus resultat;
        resultat.demarre = true;
        resultat.codeSortie = code;
        resultat.sortie = std::move(texte);
        return resultat;
    }

    IssueProcessus issue = sortie(0);
    bool retenir = false;
    std::vector<DemandeProcessus> demandes;

private:
    QTimer _liberation;
};
