/*
 * Shows the company's properties as rows narrowed by a search text and a status chip. The field
 * and the chips hold only the criteria: a change in either calls actualiser(), and the row builder
 * given to lister reads the criteria afresh. That builder, _lignes, goes through _biens, keeps
 * what retenu accepts and hands each property to _ligne, which composes the row and its link to
 * the detail page.
 */
#include "ui/biens/catalogue_biens.h"

#include "biens/biens_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/biens/bien_detail_page.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/puces_filtre.h"
#include "ui/biens/vocabulaire_biens.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/lignes_referentiels.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QScrollArea>

namespace {

// The name first, then the code, then the town; a missing one counts as empty.
bool retenu(const BienLocal &bien, const QString &cle, const std::optional<QString> &statut)
{
    // No status means no filter; a given one must equal the property's raw status, not its label.
    if (statut && bien.statut() != *statut)
        return false;
    // cle has to arrive in lower case, since only the fields are lowered here. It may match
    // anywhere in a field: "kar" finds a property whose town is "Dakar". Accents still count, so
    // "vehicule" does not find "Véhicule".
    return cle.isEmpty() || bien.nom().toLower().contains(cle)
           || bien.code().value_or(QString()).toLower().contains(cle)
           || bien.ville().value_or(QString()).toLower().contains(cle);
}

} // namespace

CatalogueBiens::CatalogueBiens(SessionController &session, QWidget *parent)
    : ListeOnglet(session, QStringLiteral("catalogue"),
                 QStringLiteral("Aucun bien. Ajoutez un immeuble, un terrain, un véhicule, du matériel..."), parent)
    , _recherche(new QLineEdit)
    , _puces(new QButtonGroup(this))
{
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Nom, code ou ville"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    // The new text is not passed on, because _lignes reads the field itself at each rebuild.
    connect(_recherche, &QLineEdit::textChanged, this, [this] { actualiser(); });
    ajouterAuDessus(_recherche);
    ajouterAuDessus(_filtres());
    lister([this](const Monnaie &monnaie, const QSet<QString> &enAttente) { return _lignes(monnaie, enAttente); });
    garder(biensDe(session).observerBiens(tenir(_biens)));
}

CatalogueBiens::~CatalogueBiens() = default;

QWidget *CatalogueBiens::_filtres()
{
    // The first chip carries no status, which retenu takes as accepting them all. The others pair
    // the label to show with the raw status to compare.
    std::vector<PuceFiltre> puces{{QStringLiteral("Tous"), std::nullopt}};
    for (const QString &statut : vocabulaire_biens::statuts())
        puces.emplace_back(vocabulaire_biens::libelleStatut(statut), statut);
    QWidget *rangee =
        rangeePuces(_puces, puces, _statut, QStringLiteral("tous"), [this](const std::optional<QString> &statut) {
            // The status is stored before the refresh, so that the rows are rebuilt with the chip
            // just chosen.
            _statut = statut;
            actualiser();
        });

    auto *defilement = new QScrollArea;
    defilement->setObjectName(QStringLiteral("filtres"));
    defilement->setWidget(rangee);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The height follows the size hint of the finished row of chips, so rangee must be filled
    // before this. A hint of 32 gives 44, which leaves 12 pixels beyond the chips when the
    // horizontal bar shows.
    defilement->setFixedHeight(rangee->sizeHint().height() + 12);
    return defilement;
}

std::vector<QWidget *> CatalogueBiens::_lignes(const Monnaie &monnaie, const QSet<QString> &enAttente)
{
    // This puts the text in the form retenu expects: "  Villa " becomes "villa", and a field of
    // spaces alone becomes empty and filters nothing.
    const QString cle = _recherche->text().trimmed().toLower();
    std::vector<QWidget *> lignes;
    for (const BienLocal &bien : _biens) {
        if (retenu(bien, cle, _statut))
            lignes.push_back(_ligne(bien, monnaie, enAttente.contains(bien.uuid())));
    }
    return lignes;
}

QWidget *CatalogueBiens::_ligne(const BienLocal &bien, const Monnaie &monnaie, bool enAttente)
{
    // The type comes first; the town, price and rent join only when they are set, so an absent
    // value leaves no stray separator.
    QStringList parties{vocabulaire_biens::libelleType(bien.typeBien())};
    if (bien.ville())
        parties << *bien.ville();
    if (bien.prixVenteMineur())
        parties << QStringLiteral("Prix ") + monnaie.formater(*bien.prixVenteMineur());
    if (bien.loyerMensuelMineur())
        parties << QStringLiteral("Loyer ") + monnaie.formater(*bien.loyerMensuelMineur());
    LigneCompte *ligne = lignes_referentiels::ligne(vocabulaire_biens::badge(bien.typeBien(), bien.statut(), 36),
                                                    bien.nom(), parties.join(QStringLiteral("  -  ")), true, enAttente);
    ligne->couperTitre();
    ligne->ajouterFin(new Pastille(vocabulaire_biens::libelleStatut(bien.statut()),
                                   vocabulaire_biens::couleurStatut(bien.statut())));
    // The uuid is copied because bien refers to an element of the list, which may have been
    // replaced by the time the row is clicked.
    const QString uuid = bien.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new BienDetailPage(session(), uuid)); });
    return ligne;
}
