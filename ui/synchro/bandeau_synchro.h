#pragma once

#include "socle/widgets/icones.h"

#include <QColor>
#include <QObject>
#include <QWidget>

class QPushButton;
class QToolButton;
class QVariantAnimation;
class SessionController;
class SuiviService;
class SyncService;
struct StatutSynchro;

// Whether the banners are collapsed: one choice for the whole application,
// not kept from one start to the next.
class ReductionBandeaux : public QObject
{
    Q_OBJECT

public:
    static ReductionBandeaux &instance();
    bool reduit() const { return _reduit; }
    void definir(bool reduit);

Q_SIGNALS:
    void change();

private:
    bool _reduit = false;
};

// How the banner shows a status: the first case that applies wins.
struct AffichageBandeau
{
    QString libelle;
    QColor fond;
    QColor texte;
    icones::Forme icone;
    // A tap opens the refused operations rather than the synchronisation page.
    bool versRefusees = false;
};
AffichageBandeau affichageBandeau(const StatutSynchro &statut);

// The strip under a page's title that tells where the synchronisation
// stands; a tap opens the page that matters. Nothing without a service.
class BandeauSynchro : public QWidget
{
public:
    explicit BandeauSynchro(SessionController &controleur, QWidget *parent = nullptr);

    static bool reduit() { return ReductionBandeaux::instance().reduit(); }
    static void definirReduit(bool reduit) { ReductionBandeaux::instance().definir(reduit); }

    // The colour the background shows, or moves to.
    QColor fond() const { return _fondCible; }

    static constexpr int hauteur = 34;
    static constexpr int hauteurReduite = 22;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    void _reconstruire();
    void _ouvrir();

    SessionController &_controleur;
    SuiviService *_suivi = nullptr;
    QPushButton *_zone;
    QToolButton *_reduire;
    QToolButton *_agrandir;
    QVariantAnimation *_animation;
    QColor _fond;
    QColor _fondCible;
    bool _versRefusees = false;
};
