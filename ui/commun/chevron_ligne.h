#pragma once

class QLabel;

// The arrow at the end of a line that opens a record's form.
QLabel *chevronLigne();
