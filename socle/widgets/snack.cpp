#include "socle/widgets/snack.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

void afficherSnack(QWidget *contexte, const QString &texte, Role role)
{
    if (!contexte)
        return;
    auto *fenetre = contexte->window();
    const auto anciens = fenetre->findChildren<QLabel *>(QStringLiteral("snack"), Qt::FindDirectChildrenOnly);
    for (auto *ancien : anciens)
        ancien->deleteLater();

    auto *snack = new QLabel(texte, fenetre);
    snack->setObjectName(QStringLiteral("snack"));
    snack->setTextFormat(Qt::PlainText);
    snack->setWordWrap(true);
    donnerRole(snack, role);
    const int marge = 16;
    const int largeur = std::min(560, fenetre->width() - 2 * marge);
    snack->setFixedWidth(std::max(largeur, 200));
    snack->adjustSize();
    const QRect enBas(QPoint((fenetre->width() - snack->width()) / 2, fenetre->height() - snack->height() - marge),
                      snack->size());
    // Above the push buttons at the bottom of the page, so that the message
    // never hides the action it answers or the next one; back at the bottom
    // when they fill the whole height.
    QRect place = enBas;
    for (bool deplace = true; deplace && place.top() >= marge;) {
        deplace = false;
        for (const QPushButton *bouton : fenetre->findChildren<QPushButton *>()) {
            const QRect zone(bouton->mapTo(fenetre, QPoint()), bouton->size());
            if (bouton->isVisible() && zone.intersects(place)) {
                place.moveBottom(zone.top() - marge);
                deplace = true;
            }
        }
    }
    if (place.top() < marge)
        place = enBas;
    snack->move(place.topLeft());
    snack->show();
    snack->raise();
    QTimer::singleShot(std::chrono::seconds(4), snack, &QObject::deleteLater);
}
