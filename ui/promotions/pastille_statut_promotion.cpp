/*
 * Builds a display-only label from a single test on the status word. The label is returned without
 * a parent, so the caller has to place it in a layout or delete it.
 */
#include "ui/promotions/pastille_statut_promotion.h"

#include "src/theme/orvantis_theme.h"

#include <QLabel>

QLabel *pastilleStatutPromotion(const QString &statut)
{
    const bool actif = statut == QLatin1String("ac");
    const QColor couleur(actif ? couleurs::vert : couleurs::rouge);
    QColor teinte = couleur;
    // An alpha of 30 out of 255 makes the tint; its components are written out one by one below
    // because name() would drop the alpha.
    teinte.setAlpha(30);
    auto *pastille = new QLabel(actif ? QStringLiteral("Actif") : QStringLiteral("Désactivé"));
    pastille->setObjectName(QStringLiteral("pastilleStatut"));
    pastille->setTextFormat(Qt::PlainText);
    pastille->setAlignment(Qt::AlignCenter);
    pastille->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border-radius: 10px;"
                                           " padding: 2px 10px; font-weight: 600; }")
                                .arg(couleur.name())
                                .arg(teinte.red())
                                .arg(teinte.green())
                                .arg(teinte.blue())
                                .arg(teinte.alpha()));
    return pastille;
}
