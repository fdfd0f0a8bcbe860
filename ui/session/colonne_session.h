#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The narrow centred column of the screens met before sign-in, under the
// product's name and line; it scrolls when the window is short.
class ColonneSession : public QScrollArea
{
public:
    ColonneSession(const QString &titre, const QString &accroche, QWidget *parent = nullptr);

    QVBoxLayout *contenu() const { return _contenu; }

    static constexpr int largeur = 480;

private:
    QVBoxLayout *_contenu;
};
