#pragma once

#include "documents/identite_doc.h"

#include <QWidget>

class QVBoxLayout;

// The company's identity as it heads a document, on screen: the logo or the
// name, then the coordinates, all centred.
class EnteteIdentite : public QWidget
{
public:
    explicit EnteteIdentite(IdentiteDoc identite, QWidget *parent = nullptr);

    const IdentiteDoc &identite() const { return _identite; }
    // Shows another identity in place of this one.
    void definir(IdentiteDoc identite);

private:
    void _construire();

    IdentiteDoc _identite;
    QVBoxLayout *_colonne;
};
