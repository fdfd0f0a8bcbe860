#pragma once

#include <QStringList>

class QWidget;

// Files the user picks to pass on to a customer, with a greeting.
class PartageFichiers
{
public:
    virtual ~PartageFichiers() = default;
    // Any type, several at once; none when the user gives up.
    virtual QStringList choisir(QWidget *contexte) = 0;
    virtual void partager(QWidget *contexte, const QStringList &fichiers, const QString &texte) = 0;
};

// The desktop has no share sheet: the system's file chooser picks them, then
// the files and the greeting go to the clipboard, to be pasted into a mail or
// a chat, and a snack bar says so.
class PartageFichiersBureau : public PartageFichiers
{
public:
    QStringList choisir(QWidget *contexte) override;
    void partager(QWidget *contexte, const QStringList &fichiers, const QString &texte) override;
};
