#pragma once

#include "socle/widgets/icones.h"

#include <QAbstractButton>

#include <functional>

class QHBoxLayout;
class QLabel;

// A row of the account lists: an icon, a title, an optional line under it and
// a trailing control; the whole row is one button.
class LigneCompte : public QAbstractButton
{
public:
    LigneCompte(const QPixmap &icone, const QString &titre, const QString &sousTitre = {},
                QWidget *parent = nullptr);

    QLabel *icone() const { return _icone; }
    QLabel *titre() const { return _titre; }
    QLabel *sousTitre() const { return _sousTitre; }
    // After the texts, at the right.
    void ajouterFin(QWidget *fin);
    // Keeps a long title on one line, cut with an ellipsis; titre() still
    // holds the whole text.
    void couperTitre();
    // Shaded as under the pointer: the row the keyboard chose.
    void marquerChoisie(bool choisie);
    bool choisie() const { return _choisie; }

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    QLabel *_icone;
    QLabel *_titre;
    QLabel *_sousTitre;
    QHBoxLayout *_disposition;
    bool _choisie = false;
};

// A row that opens a page above the current one: its navy icon, its texts
// and an arrow at the end.
LigneCompte *ligneVersPage(const QString &nom, icones::Forme forme, const QString &titre, const QString &sousTitre,
                           std::function<QWidget *()> page);
