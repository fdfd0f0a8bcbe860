#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The payment drawings the shell's icons lack, on the same 24-unit grid and
// stroke.
namespace icones_paiement {

enum class Forme { portefeuille, carteBancaire, mobile, qrCode };

QPixmap dessin(Forme forme, int taille, QColor couleur);

// A payment means by its code: a banknote for cash, a wallet for credit, a
// bank card for the card codes ("carte", "carte_bancaire", "carte-bancaire"),
// a mobile phone for any other means.
QPixmap dessinDuMoyen(const QString &code, int taille, QColor couleur);

} // namespace icones_paiement
