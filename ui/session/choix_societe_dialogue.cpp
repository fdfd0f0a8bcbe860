/*
 * Presents each company as a flat button in a modal dialog and keeps the code of the one clicked.
 * The code is stored before the dialog accepts, so the caller can read codeChoisi() as soon as it
 * has closed. A dialog dismissed in another way leaves the optional empty, and that is how a
 * refusal is told from a choice.
 */
#include "ui/session/choix_societe_dialogue.h"

#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/base/traduction.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChoixSocieteDialogue::ChoixSocieteDialogue(const std::vector<SocieteChoix> &societes, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("choixSociete"));
    setWindowTitle(traduction::tr(QStringLiteral("Quelle société ?")));
    setModal(true);
    setMinimumWidth(340);

    auto *titre = new QLabel(windowTitle(), this);
    titre->setObjectName(QStringLiteral("titreDialogue"));
    titre->setTextFormat(Qt::PlainText);
    auto *ligne = new QLabel(traduction::tr(QStringLiteral("Ce compte existe dans plusieurs sociétés.")), this);
    ligne->setTextFormat(Qt::PlainText);
    ligne->setWordWrap(true);
    donnerRole(ligne, Role::secondaire);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(8);
    disposition->addWidget(titre);
    disposition->addWidget(ligne);
    for (const auto &societe : societes) {
        // A button reads "&" as a shortcut mark: the name is shown as it is.
        auto *option = new QPushButton(QString(societe.nom).replace(u'&', QStringLiteral("&&")), this);
        option->setObjectName(QStringLiteral("societe"));
        // Push buttons in a QDialog are auto-default, so without this the Enter key could pick a
        // company nobody had pointed at.
        option->setAutoDefault(false);
        option->setStyleSheet(QStringLiteral("text-align: left;"));
        donnerRole(option, Role::texte);
        option->setIcon(icones::icone(icones::Forme::boutique, QColor::fromRgba(couleurs::marine)));
        // The code is copied into the handler because societes is only a reference, which need not
        // outlive the constructor.
        connect(option, &QPushButton::clicked, this, [this, code = societe.code] {
            _code = code;
            accept();
        });
        disposition->addWidget(option);
    }
}
