#pragma once

class QBoxLayout;
class QWidget;

// Shows nouveau in actuel's place in disposition (at its end when actuel is
// null) and makes it actuel. The old one leaves at once and is deleted
// later: a click may still be running in it.
void remplacer(QBoxLayout *disposition, QWidget *&actuel, QWidget *nouveau, int etirement = 0);
