#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

// Tiles in rows whose length depends on the width: the wide count from the
// threshold on, the narrow one below; gaps of 8 and equal widths.
class GrilleAdaptative : public QWidget
{
public:
    GrilleAdaptative(int seuil, int colonnesLarges, int colonnesEtroites, QWidget *parent = nullptr);

    void ajouter(QWidget *tuile);
    int colonnes() const { return _colonnes; }

    static constexpr int ecart = 8;

protected:
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void _placer(int colonnes);

    int _seuil;
    int _colonnesLarges;
    int _colonnesEtroites;
    int _colonnes;
    QGridLayout *_grille;
    std::vector<QWidget *> _tuiles;
};
