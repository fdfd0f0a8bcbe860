/*
 * Builds the texts and small widgets used around a list of cash data: times, the synchronisation
 * strip, the screens for absent or failed data, and the label that ends a row. The functions are
 * independent and keep no state. aJour, echec and texteFin return widgets without a parent, so the
 * caller has to place them in a layout or delete them.
 */
#include "ui/commun/affichage_brouillard.h"

#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace affichage_brouillard {

// Converts to local time before dropping the date: 08:15 UTC reads 09h15 on a device set to UTC+1.
QString heure(const QDateTime &moment)
{
    return FormatFr::heure(moment.toLocalTime().time());
}

QString dateHeure(const QDateTime &moment)
{
    return FormatFr::dateHeure(moment);
}

QWidget *aJour(const std::optional<QDateTime> &misAJourLe)
{
    auto *bandeau = new QWidget;
    bandeau->setObjectName(QStringLiteral("bandeauAJour"));
    // Asks Qt to paint this plain widget's background from the style sheet, which carries the tint
    // and the rounded corners.
    bandeau->setAttribute(Qt::WA_StyledBackground);
    bandeau->setStyleSheet(
        QStringLiteral("#bandeauAJour { background: %1; border-radius: 8px; }").arg(texteCss(couleurs::voile::teinte)));
    auto *rangee = new QHBoxLayout(bandeau);
    rangee->setContentsMargins(12, 8, 12, 8);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::info, 18, QColor(couleurs::marine)));
    rangee->addWidget(icone, 0, Qt::AlignTop);
    // With no known date, the sentence says only that the data is on the device, rather than
    // showing an empty moment.
    const QString texte = misAJourLe ? QStringLiteral("Données synchronisées le ") + dateHeure(*misAJourLe)
                                           + QStringLiteral(" (consultables sans connexion).")
                                     : QStringLiteral("Données synchronisées sur cet appareil.");
    rangee->addWidget(texteSimple(QStringLiteral("aJour"), Role::secondaire, texte), 1);
    return bandeau;
}

QWidget *indisponible()
{
    return ecranVide(QStringLiteral("Ces données ne sont pas (encore) sur cet appareil : connectez-vous une fois pour "
                                    "les charger, ou votre groupe de droits n'y donne pas accès."));
}

QWidget *echec(const std::exception_ptr &erreur)
{
    auto *zone = new QWidget;
    zone->setObjectName(QStringLiteral("echecChargement"));
    auto *disposition = new QVBoxLayout(zone);
    disposition->setContentsMargins(0, 24, 0, 0);
    QLabel *message = texteSimple(QStringLiteral("messageEchec"), Role::erreur,
                                  QStringLiteral("Les données de caisse n'ont pas pu être lues sur cet appareil."));
    message->setAlignment(Qt::AlignCenter);
    disposition->addWidget(message);
    QLabel *detail = texteSimple(QStringLiteral("detailEchec"), Role::petit, texteEchec(erreur));
    detail->setAlignment(Qt::AlignCenter);
    disposition->addWidget(detail);
    return zone;
}

QLabel *texteFin(const QString &nom, const QString &texte, bool gras, bool rouge)
{
    auto *label = new QLabel(texte);
    label->setObjectName(nom);
    // QLabel otherwise guesses the format, and a text containing tags would be rendered as rich
    // text instead of being shown as written.
    label->setTextFormat(Qt::PlainText);
    // Lets a click on the label reach the row beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The two flags add up: both give bold red, and neither leaves an empty style sheet, so the
    // label keeps the look it inherits.
    QString style;
    if (gras)
        style += QStringLiteral("font-weight: 700;");
    if (rouge)
        style += QStringLiteral("color: %1;").arg(QColor(couleurs::rouge).name());
    label->setStyleSheet(style);
    return label;
}

} // namespace affichage_brouillard
