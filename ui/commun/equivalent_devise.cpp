/*
 * Fills a label once, in its constructor: the amount is converted from base and formatted in the
 * display currency. Without one, the label hides itself before any text or style is set.
 */
#include "ui/commun/equivalent_devise.h"

#include "domain/convertisseur.h"
#include "socle/theme/orvantis_theme.h"

EquivalentDevise::EquivalentDevise(qint64 montant, const Monnaie &base, const std::optional<DeviseActive> &devise,
                                   const std::optional<QString> &feuilleDeStyle, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("equivalentDevise"));
    setTextFormat(Qt::PlainText);
    if (!devise) {
        hide();
        return;
    }
    setText(QStringLiteral("≈ ") + Convertisseur(base).formater(montant, *devise));
    setStyleSheet(feuilleDeStyle.value_or(QStringLiteral("color: %1;").arg(texteCss(couleurs::voile::texteSecondaire))));
}
