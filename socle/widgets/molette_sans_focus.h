#pragma once

class QApplication;

// Turning the mouse wheel over a drop-down list, a slider or a number field
// while scrolling a page must not change the value under the pointer: those
// controls take the wheel only once they have the focus (a click or Tab);
// otherwise the page scrolls.
void reserverMoletteAuFocus(QApplication &application);
