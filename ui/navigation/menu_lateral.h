#pragma once

#include "ui/navigation/pages_menu.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

// The side menu: the company, the pages the user's rights open, grouped,
// and the update, account, support and sign-out tiles. Drawn again whenever
// the controller notifies, the rights are written or the language changes,
// with the rights read anew.
class MenuLateral : public QWidget
{
    Q_OBJECT

public:
    // permanent: the panel beside the pages, else the drawer over them.
    MenuLateral(SessionController &controleur, bool permanent, const PagesMenu &pages, QWidget *parent = nullptr);

    bool permanent() const { return _permanent; }

    static constexpr int largeur = 300;

private:
    // What the menu shows depends on nothing else.
    struct Apercu
    {
        QSet<QString> droits;
        std::optional<QString> societe;
        QString version;
        std::optional<QString> versionOfferte;
        QString langue;

        bool operator==(const Apercu &) const = default;
    };

    void _suivre();
    void _reconstruire();
    QWidget *_entete() const;
    QWidget *_liste();
    QWidget *_groupe(int index, const GroupeMenu &groupe, const std::vector<const RubriqueMenu *> &visibles);
    QWidget *_bas();
    QWidget *_tuileMiseAJour();
    void _deconnecter();

    SessionController &_controleur;
    const bool _permanent;
    const PagesMenu &_pages;
    // The last set read; kept when a read fails.
    QSet<QString> _droits;
    std::optional<Apercu> _affiche;
    // Kept across redraws: a group opened stays open.
    QSet<int> _groupesOuverts;
    QVBoxLayout *_disposition;
    QPointer<QWidget> _contenu;
};
