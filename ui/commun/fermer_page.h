#pragma once

class QWidget;

// Takes the page off the top of its route stack; nothing when it is not the
// route on top (or on no route stack).
void fermerPage(QWidget *page);
