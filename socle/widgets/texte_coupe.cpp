/*
 * Keeps the full text aside and shows a cut copy of it, computed again from the full one at each
 * resize, so that widening brings the words back.
 */
#include "socle/widgets/texte_coupe.h"

TexteCoupe::TexteCoupe(QString texte, QWidget *parent) : QLabel(parent), _texte(std::move(texte))
{
    setTextFormat(Qt::PlainText);
    // The ignored width lets a layout make the label narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(_texte);
}

void TexteCoupe::resizeEvent(QResizeEvent *evenement)
{
    QLabel::resizeEvent(evenement);
    setText(fontMetrics().elidedText(_texte, Qt::ElideRight, width()));
}
