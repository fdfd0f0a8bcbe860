/*
 * Copies the text to the clipboard and confirms it with a snack bar; the subject is ignored, as a
 * clipboard has no place for it.
 */
#include "ui/synchro/partage.h"

#include "socle/widgets/snack.h"

#include <QClipboard>
#include <QGuiApplication>

void PartagePressePapiers::partager(QWidget *contexte, const QString &texte, const QString &)
{
    QGuiApplication::clipboard()->setText(texte);
    afficherSnack(contexte, QStringLiteral("Détails copiés dans le presse-papiers."));
}

PartagePressePapiers &PartagePressePapiers::instance()
{
    static PartagePressePapiers partage;
    return partage;
}
