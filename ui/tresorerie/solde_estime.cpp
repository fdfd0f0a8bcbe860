/*
 * Builds a right-aligned block with the balance after unsent operations, and a note when they
 * change it. For a balance of 10000 and a delta of -2500 it shows 7500 with the note.
 */
#include "ui/tresorerie/solde_estime.h"

#include "domain/calcul_monnaie.h"
#include "domain/monnaie.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget *soldeEstime(const Monnaie &monnaie, qint64 solde, qint64 delta, const QString &nom)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(nom);
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    QLabel *montant = texteSimple(QStringLiteral("solde"), Role::texte,
                                  monnaie.formater(CalculMonnaie::somme(solde, delta, QStringLiteral("solde estimé"))));
    montant->setStyleSheet(QStringLiteral("font-weight: 700;"));
    disposition->addWidget(montant, 0, Qt::AlignRight);
    // The test is on the net effect: unsent operations of +500 and -500 give a delta of 0, and the
    // balance then appears without the note.
    if (delta != 0) {
        QLabel *note =
            texteSimple(QStringLiteral("estime"), Role::petit, QStringLiteral("estimé (opérations en attente)"));
        note->setWordWrap(false);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::enAttenteEnvoi).name()));
        disposition->addWidget(note, 0, Qt::AlignRight);
    }
    return bloc;
}
