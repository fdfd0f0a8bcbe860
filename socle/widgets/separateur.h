#pragma once

class QFrame;

// A thin grey line across a page's column, between two of its sections.
QFrame *separateur();
