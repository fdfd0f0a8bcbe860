#pragma once

#include <QPointer>
#include <QWidget>

class AppDatabase;
class PageTitree;
class QLabel;
class QVBoxLayout;
class SessionController;
class SuiviService;
class SyncService;
struct StatutSynchro;

// Where the user starts a run and sees how the synchronisation stands: the
// network, the counts, the last success, any blocking message, then the send
// queue and the journal as they were at the last notification.
class SynchroPage : public QWidget
{
public:
    explicit SynchroPage(SessionController &controleur, QWidget *parent = nullptr);

    static constexpr int lignesFile = 30;
    static constexpr int lignesJournal = 50;

private:
    void _reconstruire();
    QWidget *_construireCorps(SyncService &service, AppDatabase &db);
    QWidget *_lignesStatut(const StatutSynchro &statut);
    QWidget *_file(AppDatabase &db);
    QWidget *_journal(AppDatabase &db);

    SessionController &_controleur;
    SuiviService *_suivi = nullptr;
    QVBoxLayout *_disposition;
    QLabel *_indisponible;
    PageTitree *_page = nullptr;
    QPointer<QWidget> _corps;
    // Kept across redraws.
    bool _fileOuverte = false;
    bool _journalOuvert = false;
};
