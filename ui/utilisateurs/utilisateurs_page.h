#pragma once

#include "data/tables/societe.h"
#include "ui/listes/page_liste.h"

#include <QHash>

#include <vector>

class SessionController;

// The company's user accounts by name, with their group and state, live from
// the local tables; each opens its form, and a floating button a new one.
class UtilisateursPage : public PageListe
{
public:
    explicit UtilisateursPage(SessionController &session, QWidget *parent = nullptr);
    ~UtilisateursPage() override;

private:
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);

    SessionController &_session;
    std::vector<UtilisateurLocal> _utilisateurs;
    QHash<QString, QString> _nomsGroupes;
};
