/*
 * Draws a label as a coloured chip through a style sheet set in the constructor. The constructors
 * chain: a status code is turned into a label and a colour, then the default Allure is added, and
 * the last one does the drawing. A code that neither lookup knows still gives a chip, with the
 * code as its text.
 */
#include "ui/commun/pastille.h"

#include "data/tables/documents.h"
#include "socle/theme/orvantis_theme.h"

Pastille::Pastille(const QString &statut, QWidget *parent)
    : Pastille(_libelleStatut(statut), _couleurStatut(statut), parent)
{
}

Pastille::Pastille(const QString &libelle, const QColor &couleur, QWidget *parent)
    : Pastille(libelle, couleur, Allure(), parent)
{
}

Pastille::Pastille(const QString &libelle, const QColor &couleur, const Allure &allure, QWidget *parent)
    : QLabel(libelle, parent)
{
    setObjectName(QStringLiteral("pastille"));
    // A status label the server sent, shown as it came whatever style draws it.
    setTextFormat(Qt::PlainText);
    // The text takes the full colour and the background the same colour at reduced opacity: 13
    // becomes 0.13, where a division by a whole 100 would give 0. Each arg fills the lowest marker
    // left, so their order must follow the numbers.
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border-radius: %6px;"
                                 " padding: 2px 8px; font-size: 12px; font-weight: %7; }")
                      .arg(couleur.name())
                      .arg(couleur.red())
                      .arg(couleur.green())
                      .arg(couleur.blue())
                      .arg(allure.opacitePourcent / 100.0)
                      .arg(allure.rayon)
                      .arg(allure.graisse));
    // Maximum keeps a layout from stretching the chip beyond its text and padding.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

QString Pastille::_libelleStatut(const QString &statut)
{
    static const QHash<QString, QString> libelles = {
        {texteDe(DocumentLocalStatut::valide), QStringLiteral("Valide")},
        {texteDe(DocumentLocalStatut::payee), QStringLiteral("Payée")},
        {texteDe(DocumentLocalStatut::annule), QStringLiteral("Annulé")},
        {texteDe(DocumentLocalStatut::annulee), QStringLiteral("Annulée")},
        {texteDe(DocumentLocalStatut::emise), QStringLiteral("À payer")},
        {texteDe(DocumentLocalStatut::facture), QStringLiteral("Facture")},
    };
    return libelles.value(statut, statut);
}

QColor Pastille::_couleurStatut(const QString &statut)
{
    if (statut == texteDe(DocumentLocalStatut::valide) || statut == texteDe(DocumentLocalStatut::payee))
        return QColor::fromRgba(couleurs::vert);
    if (statut == texteDe(DocumentLocalStatut::annule) || statut == texteDe(DocumentLocalStatut::annulee))
        return QColor::fromRgba(couleurs::rouge);
    if (statut == texteDe(DocumentLocalStatut::emise))
        return QColor::fromRgba(couleurs::aTraiter);
    // Reached by facture, which has a label but no colour test of its own, and by unknown codes.
    return QColor::fromRgba(couleurs::marine);
}
