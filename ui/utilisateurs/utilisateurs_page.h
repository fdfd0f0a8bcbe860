#pragma once

#include "data/tables/societe.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class AvecAttente;
class RequeteSurveillee;
class SessionController;

// The company's user accounts by name, with their group and state, live from
// the local tables; each opens its form, and a floating button a new one.
class UtilisateursPage : public QWidget
{
public:
    explicit UtilisateursPage(SessionController &session, QWidget *parent = nullptr);
    ~UtilisateursPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);

    SessionController &_session;
    std::vector<UtilisateurLocal> _utilisateurs;
    QHash<QString, QString> _nomsGroupes;
    AvecAttente *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillanceComptes;
    std::unique_ptr<RequeteSurveillee> _surveillanceGroupes;
};
