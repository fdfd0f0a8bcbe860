#pragma once

#include "socle/base/garde.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>

class PageTitree;

// A titled page whose content is read once, after it is first shown, so that
// opening it never waits for its data: a spinner meanwhile, and a failed read
// shows its French reason with a retry button in place of the body.
class PageChargee : public QWidget
{
public:
    explicit PageChargee(const QString &titre, QWidget *parent = nullptr);
    ~PageChargee() override;

    void definirTitre(const QString &titre);
    // A bar kept under the page whatever its body shows (its actions).
    void placerPied(QWidget *pied);
    PageTitree *page() const { return _page; }
    bool estChargee() const { return _etat == Etat::pret; }

protected:
    // Reads what the page shows. Its own waits go through garde(), so that
    // none of them comes back to a page that is gone.
    virtual QCoro::Task<> charger() = 0;
    // The body, from what charger() read.
    virtual QWidget *construireCorps() = 0;
    // The text of a failed read, shown above the retry: the failure's French
    // text, or more that a page says of what it could not show.
    virtual QString texteEchecLecture(const std::exception_ptr &echec) const;

    // Shows the body at once, for a page that has nothing to read (a new
    // record): called at the end of the derived constructor.
    void montrerSansCharger();
    // Builds the body again from what the page holds.
    void reconstruire();
    // Reads again, the former body staying until the new one is ready.
    void recharger();
    Garde garde() const { return _source.garde(); }

    void showEvent(QShowEvent *evenement) override;

private:
    enum class Etat { attente, chargement, pret, echec };

    QCoro::Task<> _charger();
    void _montrerEchec(const QString &texte);

    PageTitree *_page;
    Etat _etat = Etat::attente;
    bool _montree = false;
    Garde::Source _source;
};
