#pragma once

#include "session/catalogue_commun_en_ligne.h"
#include "socle/widgets/page_chargee.h"

#include <QSet>

#include <optional>
#include <vector>

class SessionController;

// The families and categories the server offers every company, marked when
// the company has a family of that name already, imported all or a chosen
// few by the server; what it creates comes back with the synchronisation run
// that follows. Online only; no local table is written here.
class CatalogueCommunPage : public PageChargee
{
public:
    explicit CatalogueCommunPage(SessionController &session, QWidget *parent = nullptr);

    // The key two family names are the same by: trimmed, lower case.
    static QString _cle(const QString &nom);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;
    QString texteEchecLecture(const std::exception_ptr &echec) const override;

private:
    QCoro::Task<> _importer(bool tout);
    QWidget *_ligne(const FamilleCommune &famille);
    void _choisir(qint64 id, bool choisie);

    SessionController &_session;
    std::vector<FamilleCommune> _familles;
    // A refusal shown above the list, or in its place without the right.
    std::optional<QString> _erreur;
    bool _droit = false;
    bool _occupe = false;
    // In the order they were ticked.
    std::vector<qint64> _choix;
    QSet<QString> _dejaChezVous;
};
