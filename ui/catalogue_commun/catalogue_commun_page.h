#pragma once

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class PageTitree;
class SessionController;

// The families and categories the server offers every company, marked when
// the company has a family of that name already, imported all or a chosen
// few by the server; what it creates comes back with the synchronisation run
// that follows. Online only; no local table is written here.
class CatalogueCommunPage : public QWidget
{
public:
    explicit CatalogueCommunPage(SessionController &session, QWidget *parent = nullptr);

    // The key two family names are the same by: trimmed, lower case.
    static QString _cle(const QString &nom);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    struct FamilleCommune
    {
        qint64 id;
        QString nom;
        QStringList categories;
    };

    QCoro::Task<> _charger();
    QCoro::Task<> _importer(bool tout);
    void _reconstruire();
    QWidget *_construireCorps();
    QWidget *_ligne(const FamilleCommune &famille);
    void _choisir(qint64 id, bool choisie);

    SessionController &_session;
    std::optional<std::vector<FamilleCommune>> _familles;
    std::optional<QString> _erreur;
    bool _occupe = false;
    // In the order they were ticked.
    std::vector<qint64> _choix;
    QSet<QString> _dejaChezVous;
    bool _montree = false;

    PageTitree *_page;
};
