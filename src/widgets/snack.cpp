/*
 * Shows a short message as a label laid over the window that holds contexte, centred near its
 * bottom edge. Earlier messages are found by their object name, so the name set on the new one is
 * what lets the next call remove it.
 */
#include "src/widgets/snack.h"

#include <QLabel>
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
    // A window 400 wide gives 368, one 800 wide gives 560, and one 220 wide gives 200 rather than
    // 188.
    snack->setFixedWidth(std::max(largeur, 200));
    // Needs the width fixed first, since the height of wrapped text depends on it.
    snack->adjustSize();
    snack->move((fenetre->width() - snack->width()) / 2, fenetre->height() - snack->height() - marge);
    snack->show();
    snack->raise();
    // The label is the timer's context: if a newer message deletes it first, the call is dropped.
    QTimer::singleShot(std::chrono::seconds(4), snack, &QObject::deleteLater);
}
