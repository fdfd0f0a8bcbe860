#pragma once

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The "n/max" counter under a field limited to max characters, kept as the
// text changes; the plain-text field is also kept from going past max.
QLabel *compteurLongueur(QLineEdit *champ, int max);
QLabel *compteurLongueur(QPlainTextEdit *champ, int max);
