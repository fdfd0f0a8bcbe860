/*
 * Opens a session with treasury data and turns the page on top into plain strings that a test can
 * compare in one go. Pages load after they are shown, so attendreChargement must succeed before
 * textes or lignes is read.
 */
#include "tests/ui/tresorerie/ecran_tresorerie.h"

#include "socle/widgets/page_chargee.h"

#include <QLabel>

EcranTresorerie::EcranTresorerie(const QStringList &droits)
    : EcranGestion(droits)
{
    donnees.historiqueComplet();
}

bool EcranTresorerie::attendreChargement()
{
    return BancSession::attendreQue([this] {
        const auto *page = dynamic_cast<const PageChargee *>(sommet());
        return page && page->isVisible() && page->estChargee();
    });
}

QStringList EcranTresorerie::textes(const char *nom) const
{
    QStringList resultat;
    for (QLabel *label : sommet()->findChildren<QLabel *>(QLatin1StringView(nom)))
        if (!label->isHidden())
            resultat << label->text();
    return resultat;
}

QString EcranTresorerie::texteDe(QWidget *dans, const char *nom)
{
    auto *label = dans->findChild<QLabel *>(QLatin1StringView(nom));
    return label ? label->text() : QString();
}

QStringList EcranTresorerie::lignes(const char *nom) const
{
    QStringList resultat;
    for (QWidget *ligne : sommet()->findChildren<QWidget *>(QLatin1StringView(nom))) {
        // The title is kept even when empty, while the other parts are skipped when they have no
        // text. "A | B" therefore does not tell whether B is a subtitle or an amount.
        QStringList parties{texteDe(ligne, "titre")};
        for (const char *partie : {"sousTitre", "fin", "sousFin"})
            if (const QString texte = texteDe(ligne, partie); !texte.isEmpty())
                parties << texte;
        resultat << parties.join(QStringLiteral(" | "));
    }
    return resultat;
}
