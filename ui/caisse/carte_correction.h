#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;

// A card of the closing corrections' lists: an icon when given, a title, the
// lines under it, and controls at the end.
class CarteCorrection : public QFrame
{
public:
    CarteCorrection(const QPixmap &icone, const QString &titre, const QString &sousTitre, QWidget *parent = nullptr);

    QLabel *titre() const { return _titre; }
    QLabel *sousTitre() const { return _sousTitre; }
    void ajouterFin(QWidget *fin);

private:
    QLabel *_titre;
    QLabel *_sousTitre;
    QHBoxLayout *_disposition;
};
