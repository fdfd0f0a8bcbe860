/*
 * Shows the families the server proposes and sends back the ids to import, or no list of ids to
 * take everything. The constructor settles the right first; charger() then fills _familles and
 * _dejaChezVous, and construireCorps() draws from the members alone. _importer() patches no
 * widget: it changes _occupe or _erreur and has the body built again, which is why the ticks live
 * in _choix and not in the boxes. Both server calls share texteErreur() for their failures, each
 * with its own sentence for a missing network.
 */
#include "ui/catalogue_commun/catalogue_commun_page.h"

#include "gestion/droits.h"
#include "socle/widgets/action_page.h"
#include "socle/base/api_exception.h"
#include "data/app_database.h"
#include "socle/widgets/bouton_occupe.h"
#include "ui/commun/fermer_page.h"
#include "ui/gestion/gestion_de.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "socle/base/langue.h"
#include "socle/base/traduction.h"
#include "domain/format_fr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The text of a failed server call: without network, the page's own one.
QString texteErreur(const std::exception_ptr &echec, const QString &horsLigne)
{
    // Rethrowing is how the type held by an exception_ptr is found out. An ApiException that is
    // not a network failure leaves its handler without returning and ends at texteEchec() like the
    // others.
    try {
        std::rethrow_exception(echec);
    } catch (const ApiException &erreur) {
        if (erreur.reseau())
            return horsLigne;
    } catch (const std::exception &) {
        // Said by the page's common text.
    }
    return texteEchec(echec);
}

// A count and its words in the chosen language; English puts zero in the
// plural, French in the singular.
QString compte(qint64 n, const QString &singulier, const QString &pluriel)
{
    // The 2 only picks the words: for n = 0 in English the plural is taken while the number
    // printed stays 0. The French form is chosen first and translated after, so singular and
    // plural each need their own translation.
    const qint64 accord = Langue::instance().anglais() && n == 0 ? 2 : n;
    return FormatFr::entier(n) + QLatin1Char(' ') + traduction::tr(FormatFr::accord(accord, singulier, pluriel));
}

QLabel *texteErreurRouge(const QString &texte)
{
    QLabel *erreur = texteSimple(QStringLiteral("erreur"), Role::erreur, texte);
    erreur->setAlignment(Qt::AlignCenter);
    return erreur;
}

} // namespace

CatalogueCommunPage::CatalogueCommunPage(SessionController &session, QWidget *parent)
    : PageChargee(traduction::tr(QStringLiteral("Familles et catégories courantes")), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("catalogueCommun"));
    const QStringList droits = {droits::products_famille_edit, droits::products_familles,
                                droits::prodducts_categorie_edit};
    // Asked once, here. _erreur is filled whenever _droit is false, and construireCorps() counts
    // on that pair when it reads the message.
    _droit = gestionDe(session).aUnDroit(droits);
    if (!_droit) {
        _erreur = traduction::tr(QStringLiteral("Vous n'avez pas le droit d'importer des familles et catégories."));
        montrerSansCharger();
    }
}

QString CatalogueCommunPage::_cle(const QString &nom)
{
    // Both sides of the comparison go through this key, so " Boissons " and "BOISSONS" meet as
    // "boissons". Accents count: "Épicerie" and "Epicerie" stay two names.
    return nom.trimmed().toLower();
}

QCoro::Task<> CatalogueCommunPage::charger()
{
    std::vector<FamilleCommune> familles = co_await garde()(CatalogueCommunEnLigne(_session).familles());
    // Read after the wait, since the session's database may have changed while the server was
    // answering.
    AppDatabase *db = _session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    QSet<QString> deja;
    for (const FamilleLocale &famille : db->selectionner(db->famillesLocales()))
        deja.insert(_cle(famille.nom()));
    // The members change only once both readings have succeeded; a throw above leaves the previous
    // list and marks as they were.
    _familles = std::move(familles);
    _dejaChezVous = std::move(deja);
}

QString CatalogueCommunPage::texteEchecLecture(const std::exception_ptr &echec) const
{
    return texteErreur(
        echec, traduction::tr(QStringLiteral("Une connexion Internet est nécessaire pour consulter la liste courante.")));
}

QCoro::Task<> CatalogueCommunPage::_importer(bool tout)
{
    // An empty selection stops here, before any call. "Import everything" is told by a missing
    // list, never by an empty one.
    if (!tout && _choix.empty()) {
        afficherSnack(this, traduction::tr(QStringLiteral("Sélectionnez au moins une famille.")));
        co_return;
    }
    // The page can be destroyed while the server answers. After the co_await, members are touched
    // only once estAffichee(moi) has said yes; the session and the ids are held in locals for the
    // same reason.
    const QPointer<QWidget> moi(this);
    // The message outlives the page, on the window it was opened in.
    const QPointer<QWidget> fenetre(window());
    SessionController &session = _session;
    std::optional<std::vector<qint64>> ids;
    if (!tout)
        ids = _choix;
    // Set before the rebuild, because construireCorps() and _ligne() read it to disable the
    // buttons and the boxes for the length of the call.
    _occupe = true;
    reconstruire();
    try {
        const BilanImportCommun bilan = co_await CatalogueCommunEnLigne(session).importer(ids);
        const QString message = traduction::tr(
            QStringLiteral("Import terminé : {familles}, {categories}, {ignorees}."),
            {{QStringLiteral("familles"), compte(bilan.familles, QStringLiteral("famille"), QStringLiteral("familles"))},
             {QStringLiteral("categories"), compte(bilan.categories, QStringLiteral("catégorie ajoutée"),
                                                   QStringLiteral("catégories ajoutées"))},
             {QStringLiteral("ignorees"), compte(bilan.ignorees, QStringLiteral("déjà présente"),
                                                 QStringLiteral("déjà présentes"))}});
        afficherSnack(fenetre, message);
        if (estAffichee(moi))
            fermerPage(this);
    } catch (const std::exception &) {
        // current_exception() has to be taken inside the handler. The text goes into _erreur,
        // which the rebuild below puts above the list, the ticks being kept for another try.
        const QString texte = texteErreur(std::current_exception(),
                                          traduction::tr(QStringLiteral("Une connexion Internet est nécessaire pour importer.")));
        if (estAffichee(moi))
            _erreur = texte;
    }
    // Asked again rather than remembered, as the success branch may just have closed the page.
    if (estAffichee(moi)) {
        _occupe = false;
        reconstruire();
    }
}

void CatalogueCommunPage::_choisir(qint64 id, bool choisie)
{
    // Removing before adding keeps an id from appearing twice and puts a box ticked again last:
    // from 3, 7, unticking 3 leaves 7, and ticking it again gives 7, 3.
    std::erase(_choix, id);
    if (choisie)
        _choix.push_back(id);
}

QWidget *CatalogueCommunPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    // Without the right the body is the refusal alone, with neither list nor buttons.
    if (!_droit) {
        disposition->addSpacing(48);
        disposition->addWidget(texteErreurRouge(*_erreur));
        return corps;
    }
    if (_erreur) {
        disposition->addWidget(texteErreurRouge(*_erreur));
        disposition->addSpacing(8);
    }
    if (_familles.empty()) {
        disposition->addSpacing(48);
        QLabel *vide = texteSimple(QStringLiteral("aucuneFamille"), Role::secondaire,
                                   traduction::tr(QStringLiteral("Aucune famille proposée.")));
        vide->setAlignment(Qt::AlignCenter);
        disposition->addWidget(vide);
        disposition->addSpacing(48);
    }
    for (const FamilleCommune &famille : _familles)
        disposition->addWidget(_ligne(famille));

    // With no family proposed the two buttons are still drawn, but disabled, as they are during an
    // import.
    const bool actifs = !_familles.empty() && !_occupe;
    auto *tout = new QPushButton(traduction::tr(QStringLiteral("Tout importer")));
    tout->setObjectName(QStringLiteral("toutImporter"));
    donnerRole(tout, Role::contour);
    tout->setCursor(Qt::PointingHandCursor);
    tout->setEnabled(actifs);
    connect(tout, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _importer(true); }); });
    auto *selection = new BoutonOccupe(traduction::tr(QStringLiteral("Importer la sélection")));
    selection->setObjectName(QStringLiteral("importerSelection"));
    selection->definirOccupe(_occupe);
    selection->setEnabled(actifs);
    connect(selection, &QPushButton::clicked, this,
            [this] { lancerAction(this, [this] { return _importer(false); }); });
    auto *boutons = new QHBoxLayout;
    boutons->setSpacing(12);
    boutons->addWidget(tout, 1);
    boutons->addWidget(selection, 1);
    disposition->addSpacing(16);
    disposition->addLayout(boutons);
    return corps;
}

QWidget *CatalogueCommunPage::_ligne(const FamilleCommune &famille)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("commun-%1").arg(famille.id));
    auto *coche = new QCheckBox;
    coche->setObjectName(QStringLiteral("choix"));
    // The tick is restored from _choix before toggled is connected, so rebuilding the list does
    // not call _choisir().
    coche->setChecked(std::ranges::find(_choix, famille.id) != _choix.end());
    coche->setEnabled(!_occupe);
    // The id is copied: famille refers into _familles, which a later load replaces.
    connect(coche, &QCheckBox::toggled, this, [this, id = famille.id](bool choisie) { _choisir(id, choisie); });

    QStringList parties;
    if (!famille.categories.isEmpty())
        parties.append(famille.categories.join(QStringLiteral(", ")));
    // The mark is information only; a family already present can still be ticked and sent.
    if (_dejaChezVous.contains(_cle(famille.nom)))
        parties.append(QLatin1Char('(') + traduction::tr(QStringLiteral("déjà chez vous")) + QLatin1Char(')'));
    QLabel *sousTitre = texteSimple(QStringLiteral("sousTitre"), Role::secondaire, parties.join(QStringLiteral("  ")));
    // With neither categories nor mark the label is hidden, so that no blank line hangs under the
    // name. With both it reads like "Eaux, Jus  (déjà chez vous)".
    sousTitre->setVisible(!parties.isEmpty());

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(texteSimple(QStringLiteral("titre"), Role::texte, famille.nom));
    textes->addWidget(sousTitre);
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(8, 8, 8, 8);
    disposition->setSpacing(12);
    disposition->addWidget(coche, 0, Qt::AlignVCenter);
    disposition->addLayout(textes, 1);
    return ligne;
}
