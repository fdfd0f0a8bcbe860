#pragma once

#include <QString>

class QWidget;

// Hands a text to whatever the platform offers to pass it on.
class PartageTexte
{
public:
    virtual ~PartageTexte() = default;
    virtual void partager(QWidget *contexte, const QString &texte, const QString &sujet) = 0;
};

// The desktop has no share sheet: the text goes to the clipboard, and a snack
// bar says so.
class PartagePressePapiers : public PartageTexte
{
public:
    void partager(QWidget *contexte, const QString &texte, const QString &sujet) override;

    static PartagePressePapiers &instance();
};
