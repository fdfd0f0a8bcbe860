/*
 * Shows the audit journal and filters it in place. The loader passes a reply to _construire, which
 * reads the entries and builds fresh content around the filter values kept in the page. From then
 * on the search field and the switch change _filtre and call _filtrer, which shows or hides
 * existing rows without building anything. _entrees and _lignes run in parallel, so an index means
 * the same entry in both.
 */
#include "ui/audit/journal_audit_page.h"

#include "session/journal_audit_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/commun/interrupteur.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

QString JournalAuditPage::_dateHeure(const std::optional<QDateTime> &date)
{
    return date ? date->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

// An entry without status gets the success icon, as enEchec counts it as passed, and has no number
// at the end of its row.
QWidget *JournalAuditPage::_ligne(const EntreeAudit &entree)
{
    const bool echec = entree.enEchec();
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("entreeAudit"));
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(8, 6, 8, 6);
    rangee->setSpacing(12);
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setPixmap(icones::dessin(echec ? icones::Forme::erreur : icones::Forme::succes, 22,
                                    QColor::fromRgba(echec ? couleurs::rouge : couleurs::vert)));
    rangee->addWidget(icone, 0, Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(texteSimple(QStringLiteral("titre"), Role::texte, entree.action()));
    textes->addWidget(texteSimple(QStringLiteral("sousTitre"), Role::secondaire,
                                  entree.utilisateur + QStringLiteral(" · ") + _dateHeure(entree.date)));
    rangee->addLayout(textes, 1);
    if (entree.statutHttp) {
        QLabel *statut = texteSimple(QStringLiteral("statut"), echec ? Role::erreur : Role::succes,
                                     QString::number(*entree.statutHttp));
        statut->setWordWrap(false);
        // Over the role's colour and size, which the theme's sheet sets.
        statut->setStyleSheet(QStringLiteral("font-weight: bold;"));
        rangee->addWidget(statut, 0, Qt::AlignVCenter);
    }
    return ligne;
}

// _chargeur is the last member, so the filter, the entries and the rows exist before the loader
// receives the callback that uses them.
JournalAuditPage::JournalAuditPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _chargeur(new ChargeurEnLigne(
          [&session] { return JournalAuditEnLigne(session).entrees(); },
          [this](const Json &reponse, const std::function<void()> &) { return _construire(reponse); }))
{
    setObjectName(QStringLiteral("journalAudit"));
    auto *page = new PageTitree(traduction::tr(QStringLiteral("Journal d'audit")), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    page->ajouterAction(boutonActualiser(_chargeur));
    page->contenu()->addWidget(_chargeur);
}

QWidget *JournalAuditPage::_construire(const Json &reponse)
{
    _entrees = entreesAudit(reponse);
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 8, 0, 8);
    colonne->setSpacing(8);

    // Takes the kept search through the constructor, before the connection below, so that filling
    // the field does not run _filtrer while the rows are still the old ones.
    auto *recherche = new QLineEdit(_filtre.recherche);
    recherche->setObjectName(QStringLiteral("audit-recherche"));
    recherche->setPlaceholderText(traduction::tr(QStringLiteral("Utilisateur ou action")));
    recherche->setClearButtonEnabled(true);
    recherche->addAction(icones::icone(icones::Forme::recherche, QColor::fromRgba(couleurs::gris)),
                         QLineEdit::LeadingPosition);
    connect(recherche, &QLineEdit::textChanged, this, [this](const QString &texte) {
        _filtre.recherche = texte;
        _filtrer();
    });
    colonne->addWidget(recherche);

    auto *echecs = new Interrupteur;
    echecs->setObjectName(QStringLiteral("audit-echecs"));
    echecs->setChecked(_filtre.echecsSeuls);
    // The filter holds the state: it is flipped first, then written to the switch, so the two
    // agree whether or not the switch toggles itself on a click.
    connect(echecs, &Interrupteur::clicked, this, [this, echecs] {
        _filtre.echecsSeuls = !_filtre.echecsSeuls;
        echecs->setChecked(_filtre.echecsSeuls);
        _filtrer();
    });
    auto *rangee = new QHBoxLayout;
    rangee->addWidget(texteSimple(QStringLiteral("libelleEchecs"), Role::texte,
                                  traduction::tr(QStringLiteral("Seulement les actions en échec"))),
                      1);
    rangee->addWidget(echecs);
    colonne->addLayout(rangee);

    _compte = texteSimple(QStringLiteral("audit-compte"), Role::petit);
    colonne->addWidget(_compte);

    _aucune = texteSimple(QStringLiteral("aucuneAction"), Role::secondaire, traduction::tr(QStringLiteral("Aucune action.")));
    _aucune->setAlignment(Qt::AlignCenter);
    colonne->addWidget(_aucune);

    // Drops the pointers to the previous rows; the widgets themselves are not deleted here.
    _lignes.clear();
    _lignes.reserve(_entrees.size());
    for (const EntreeAudit &entree : _entrees) {
        QWidget *rang = _ligne(entree);
        // One slot per entry, in the same order, as _filtrer relies on it.
        _lignes.emplace_back(rang);
        colonne->addWidget(rang);
    }
    // Keeps the rows at the top when few of them pass.
    colonne->addStretch(1);
    // Comes last, once the rows, the counter and the empty message exist; it applies the filter
    // kept from before the reload.
    _filtrer();
    return contenu;
}

void JournalAuditPage::_filtrer()
{
    size_t retenues = 0;
    for (size_t i = 0; i < _entrees.size(); ++i) {
        const bool passe = _filtre.laissePasser(_entrees[i]);
        // Counted from the entries, not from the widgets: 3 passing out of 12 gives "3 / 12".
        retenues += passe ? 1 : 0;
        // A row deleted with its content leaves a null pointer here, and its slot still keeps the
        // indexes aligned.
        if (_lignes[i])
            _lignes[i]->setVisible(passe);
    }
    if (_compte)
        _compte->setText(QString::number(retenues) + QStringLiteral(" / ") + QString::number(_entrees.size()));
    // Shown for an empty journal as well as for a filter that lets nothing through.
    if (_aucune)
        _aucune->setVisible(retenues == 0);
}
