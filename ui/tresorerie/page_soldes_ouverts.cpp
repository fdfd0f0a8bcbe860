/*
 * Draws what is still due as a total line followed by one foldable block per group. A subclass
 * prepares the groups, giving each record an action made by payer(), and passes them to
 * lignesSoldes, which calls _groupe for each. _monnaie must be set before that, as the amounts are
 * formatted while the lines are built. _ouverts holds the keys of the unfolded groups: header
 * clicks update it and the next build reads it.
 */
#include "ui/tresorerie/page_soldes_ouverts.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <optional>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text format keeps Qt from reading the text as markup. Without a colour the style sheet
// sets only the weight, so the label keeps its inherited colour.
QLabel *montantGras(const QString &nom, const QString &texte, std::optional<QRgb> couleur = std::nullopt)
{
    auto *label = new QLabel(texte);
    label->setObjectName(nom);
    label->setTextFormat(Qt::PlainText);
    QString style = QStringLiteral("font-weight: bold;");
    if (couleur)
        style += QStringLiteral(" color: %1;").arg(QColor::fromRgba(*couleur).name());
    label->setStyleSheet(style);
    return label;
}

} // namespace

PageSoldesOuverts::PageSoldesOuverts(SessionController &session, const QString &nom, const QString &titre,
                                     const QString &texteVide, QWidget *parent)
    : PageListe(session, nom, titre, texteVide, parent)
    , _session(session)
{
    page()->placerSousTitre(new BandeauSynchro(session));
}

std::function<void()> PageSoldesOuverts::payer(ActionPaiement action, qint64 reste, const QString &sousTitre,
                                               const QString &titre)
{
    // The currency is read from the page when the button is pressed, while the amount due is fixed
    // when the action is made. The action holds the page's pointer, so it must not outlive the
    // page.
    return [this, action = std::move(action), reste, sousTitre, titre] {
        saisirPaiement(this, _session, action, _monnaie, reste, sousTitre, titre);
    };
}

std::vector<QWidget *> PageSoldesOuverts::lignesSoldes(const QString &libelleTotal, qint64 totalMineur, bool totalVert,
                                                       const std::vector<GroupeAffiche> &groupes,
                                                       const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    if (groupes.empty())
        return lignes;
    auto *total = new LigneCompte(QPixmap(), libelleTotal);
    total->setObjectName(QStringLiteral("total"));
    total->icone()->hide();
    // The total comes from the caller and is not added up from the groups here, so the two must be
    // computed from the same data.
    total->ajouterFin(montantGras(QStringLiteral("montantTotal"), _monnaie.formater(totalMineur),
                                  totalVert ? couleurs::vert : couleurs::rouge));
    lignes.push_back(total);
    for (const GroupeAffiche &groupe : groupes)
        lignes.push_back(_groupe(groupe, enAttente));
    return lignes;
}

QWidget *PageSoldesOuverts::_groupe(const GroupeAffiche &groupe, const QSet<QString> &enAttente)
{
    auto *cadre = new QWidget;
    cadre->setObjectName(QStringLiteral("groupe"));
    auto *disposition = new QVBoxLayout(cadre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    auto *entete = new LigneCompte(QPixmap(), groupe.titre, groupe.sousTitre);
    entete->setObjectName(QStringLiteral("entete"));
    entete->icone()->hide();
    entete->ajouterFin(montantGras(QStringLiteral("resteGroupe"), _monnaie.formater(groupe.resteMineur)));
    disposition->addWidget(entete);

    auto *detail = new QWidget;
    detail->setObjectName(QStringLiteral("detail"));
    auto *rangees = new QVBoxLayout(detail);
    rangees->setContentsMargins(24, 0, 0, 0);
    for (const DuAffiche &du : groupe.lignes) {
        auto *ligne = new LigneCompte(QPixmap(), du.titre, du.sousTitre);
        ligne->setObjectName(QStringLiteral("du"));
        ligne->setProperty("uuid", du.uuid);
        ligne->icone()->hide();
        // The badge takes the place of the button, and the button is also what shows the amount,
        // so a record with an unsent operation offers no second payment.
        if (enAttente.contains(du.uuid)) {
            ligne->ajouterFin(pastilleAttente());
        } else {
            QPushButton *payer = boutonRole(QStringLiteral("payer"), _monnaie.formater(du.resteMineur), Role::texte);
            // The action is copied because du belongs to the caller's list, which need not live as
            // long as the button.
            connect(payer, &QPushButton::clicked, this, [action = du.payer] { action(); });
            ligne->ajouterFin(payer);
        }
        rangees->addWidget(ligne);
    }
    detail->setVisible(_ouverts.contains(groupe.cle));
    disposition->addWidget(detail);
    // The key is copied for the same reason, whereas detail can be a plain pointer: it sits in the
    // same frame as the header and goes away with it.
    connect(entete, &LigneCompte::clicked, this, [this, detail, cle = groupe.cle] {
        detail->setVisible(!detail->isVisible());
        // Read after the toggle, so the set records the new state. isVisible also requires visible
        // parents, which a click on the header implies.
        if (detail->isVisible())
            _ouverts.insert(cle);
        else
            _ouverts.remove(cle);
    });
    return cadre;
}
