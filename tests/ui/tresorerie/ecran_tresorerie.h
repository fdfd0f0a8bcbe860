#pragma once

#include "tests/tresorerie/banc_tresorerie.h"
#include "tests/ui/gestion/ecran_gestion.h"

#include <QStringList>

class QLabel;

// A signed-in session on a company whose treasury and till the pull brought,
// with the ways a test reads the treasury pages.
class EcranTresorerie : public EcranGestion
{
public:
    explicit EcranTresorerie(const QStringList &droits = {});

    // Once the page on top has left its progress indicator.
    bool attendreChargement();
    // The texts of the shown labels of that name on the page on top, in order.
    QStringList textes(const char *nom) const;
    // The texts of the rows of that name: title, then subtitle, then the ends.
    QStringList lignes(const char *nom) const;
    static QString texteDe(QWidget *dans, const char *nom);

    DonneesTresorerie donnees{db()};
};
