#pragma once

#include "tests/support/banc_session.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class Navigateur;
class SyncService;

// A signed-in session whose synchronisation runs a real SyncService, the
// route stack of the application in a shown window, and the banners
// expanded as at every start.
class EcranSynchro
{
public:
    // One outbox row as a test writes it.
    struct Operation
    {
        QString type = QStringLiteral("vente.creer");
        QString etat = QStringLiteral("en_attente");
        qint64 tentatives = 0;
        std::optional<QString> code{};
        std::optional<QString> message{};
        std::optional<QDateTime> termineLe{};
        QString payload = QStringLiteral("{}");
    };

    // avant prepares the bench before the session starts.
    explicit EcranSynchro(const std::function<void(BancSession &)> &avant = {});
    ~EcranSynchro();

    SyncService &service();
    AppDatabase &db();
    // Written, then the status counted again as after a push.
    qint64 ajouter(const Operation &operation);
    QString etat(qint64 id);

    // The page as the first route; the window shown.
    void afficher(QWidget *page);
    QWidget *sommet() const;
    // Until no widget of the page on top, or under racine, waits for the later
    // turn that shows what was just put in its layouts.
    void attendreAffichage() const;
    static void attendreAffichage(const QWidget &racine);
    template<class T>
    T *trouver(const QString &nom) const
    {
        return sommet()->findChild<T *>(nom);
    }

    BancSession banc;
    QWidget fenetre;
    Navigateur *navigateur;

private:
    int _uuids = 0;
};
