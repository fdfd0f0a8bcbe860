#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gmock/gmock.h>

namespace {

// A page taller than its window with a list and a slider in the middle.
struct PageDefilante
{
    PageDefilante()
    {
        auto *colonne = new QWidget;
        auto *disposition = new QVBoxLayout(colonne);
        disposition->addSpacing(800);
        liste = new QComboBox;
        liste->addItems({QStringLiteral("Automatique"), QStringLiteral("Code 128"), QStringLiteral("QR code")});
        disposition->addWidget(liste);
        curseur = new QSlider(Qt::Horizontal);
        curseur->setRange(6, 20);
        curseur->setValue(9);
        disposition->addWidget(curseur);
        disposition->addSpacing(800);
        zone.setWidget(colonne);
        zone.setWidgetResizable(true);
        zone.resize(300, 400);
        zone.show();
        zone.verticalScrollBar()->setValue(700);
    }

    // One notch down over w, as the pointer sends it: spontaneous, so that
    // Qt hands what w ignores on to its parents.
    void tourner(QWidget *w)
    {
        const QPointF centre = QRectF(w->rect()).center();
        QWheelEvent molette(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&molette);
        QApplication::sendEvent(w, &molette);
    }

    QScrollArea zone;
    QComboBox *liste;
    QSlider *curseur;
};

TEST(Molette, neChangeNiUneListeNiUnCurseurSansFocus)
{
    PageDefilante page;
    // Whether the page then scrolls is Qt's own hand-over of an ignored wheel
    // to the parents, which only real window-system events get.
    page.tourner(page.liste);
    page.tourner(page.curseur);
    EXPECT_EQ(page.liste->currentIndex(), 0);
    EXPECT_EQ(page.curseur->value(), 9);
    EXPECT_EQ(page.liste->focusPolicy(), Qt::StrongFocus);
}

TEST(Molette, changeLaValeurUneFoisLeControleChoisi)
{
    PageDefilante page;
    QApplication::setActiveWindow(&page.zone);
    page.liste->setFocus();
    ASSERT_TRUE(page.liste->hasFocus());
    page.tourner(page.liste);
    EXPECT_EQ(page.liste->currentIndex(), 1);
}

} // namespace
