/*
 * Drives one plain-text label whose text and visibility change together, so passing nullopt clears
 * the old message and gives its space back to the layout.
 */
#include "ui/commun/erreur_texte.h"

#include "socle/theme/orvantis_theme.h"

ErreurTexte::ErreurTexte(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("erreur"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setContentsMargins(0, 4, 0, 0);
    donnerRole(this, Role::erreur);
    hide();
}

void ErreurTexte::definir(const std::optional<QString> &erreur)
{
    setText(erreur.value_or(QString()));
    setVisible(erreur.has_value());
}
