/*
 * Builds an amount's label through texteSimple, with word wrap off so the figure stays whole and
 * bold on request.
 */
#include "ui/resto/montant_fin_ligne.h"

#include "socle/widgets/texte_simple.h"

#include <QLabel>

QLabel *montantFinLigne(const QString &montant, bool gras)
{
    QLabel *texte = texteSimple(QStringLiteral("montant"), Role::texte, montant);
    texte->setWordWrap(false);
    if (gras)
        texte->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return texte;
}
