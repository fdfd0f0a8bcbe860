#pragma once

#include <QLabel>

// A plain text on one line, cut with an ellipsis when its room is too narrow.
class TexteCoupe : public QLabel
{
public:
    explicit TexteCoupe(QString texte, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *evenement) override;

private:
    QString _texte;
};
