/*
 * Builds a right-aligned counter label and ties it to a field's text changes. The label is the
 * context of each connection, so deleting it ends the updates. Lengths are QString sizes, in
 * UTF-16 units.
 */
#include "ui/commun/compteur_longueur.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

QString texteCompteur(int longueur, int max)
{
    return QStringLiteral("%1/%2").arg(longueur).arg(max);
}

QLabel *compteur(int longueur, int max)
{
    QLabel *compte = texteSimple(QStringLiteral("compteur"), Role::petit, texteCompteur(longueur, max));
    compte->setAlignment(Qt::AlignRight);
    return compte;
}

} // namespace

QLabel *compteurLongueur(QLineEdit *champ, int max)
{
    // Set before the length is read: Qt cuts a text already too long, and the counter must start
    // from what remains.
    champ->setMaxLength(max);
    QLabel *compte = compteur(int(champ->text().size()), max);
    QObject::connect(champ, &QLineEdit::textChanged, compte,
                     [compte, max](const QString &texte) { compte->setText(texteCompteur(int(texte.size()), max)); });
    return compte;
}

QLabel *compteurLongueur(QPlainTextEdit *champ, int max)
{
    QLabel *compte = compteur(int(champ->toPlainText().size()), max);
    QObject::connect(champ, &QPlainTextEdit::textChanged, compte, [champ, compte, max] {
        QString texte = champ->toPlainText();
        if (texte.size() > max) {
            texte.truncate(max);
            // Emits textChanged again: with max 10 and 12 characters pasted, the nested call sees
            // 10 and stops there. The cursor returns to the start, hence the move to the end.
            champ->setPlainText(texte);
            champ->moveCursor(QTextCursor::End);
        }
        compte->setText(texteCompteur(int(texte.size()), max));
    });
    return compte;
}
