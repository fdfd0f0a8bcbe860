#include "ui/catalogue_commun/catalogue_commun_page.h"

#include "gestion/droits.h"
#include "src/widgets/action_page.h"
#include "src/services/api_exception.h"
#include "data/app_database.h"
#include "src/widgets/bouton_occupe.h"
#include "ui/compte/fermer_page.h"
#include "ui/gestion/gestion_de.h"
#include "gestion/gestion_service.h"
#include "src/widgets/indicateur_progression.h"
#include "src/services/message_utilisateur.h"
#include "src/widgets/navigateur.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/page_titree.h"
#include "session/session_controller.h"
#include "src/widgets/snack.h"
#include "sync/sync_service.h"
#include "src/widgets/texte_simple.h"
#include "src/services/traduction.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

QString texteDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

// A count of the import's answer; 0 when absent.
qint64 compte(const Json &reponse, const char *cle)
{
    const auto valeur = reponse.find(cle);
    return valeur != reponse.end() && valeur->is_number() ? valeur->get<qint64>() : 0;
}

// The text of a failed server call: without network, the page's own one.
QString texteErreur(const std::exception_ptr &echec, const QString &horsLigne)
{
    try {
        std::rethrow_exception(echec);
    } catch (const ApiException &erreur) {
        return erreur.reseau() ? horsLigne : messageUtilisateur(erreur);
    } catch (const std::exception &erreur) {
        qWarning("Liste courante : erreur inattendue : %s", erreur.what());
        return messageUtilisateur(erreur);
    } catch (...) {
        return messageUtilisateur(std::exception());
    }
}

QLabel *texteErreurRouge(const QString &texte)
{
    QLabel *erreur = texteSimple(QStringLiteral("erreur"), Role::erreur, texte);
    erreur->setAlignment(Qt::AlignCenter);
    return erreur;
}

} // namespace

CatalogueCommunPage::CatalogueCommunPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _page(new PageTitree(traduction::tr(QStringLiteral("Familles et catégories courantes")), this))
{
    setObjectName(QStringLiteral("catalogueCommun"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    _reconstruire();
}

QString CatalogueCommunPage::_cle(const QString &nom)
{
    return nom.trimmed().toLower();
}

void CatalogueCommunPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    if (std::exchange(_montree, true))
        return;
    QTimer::singleShot(0, this, [this] { lancerAction(this, [this] { return _charger(); }); });
}

QCoro::Task<> CatalogueCommunPage::_charger()
{
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    try {
        const QStringList droits = {droits::products_famille_edit, droits::products_familles,
                                    droits::prodducts_categorie_edit};
        if (!gestionDe(session).aUnDroit(droits)) {
            _erreur = traduction::tr(QStringLiteral("Vous n'avez pas le droit d'importer des familles et catégories."));
            _reconstruire();
            co_return;
        }
        const auto api = co_await session.apiConnectee();
        const Json reponse = co_await api->catalogueCommun();
        AppDatabase *db = session.db();
        if (!db)
            throw std::logic_error("aucune société ouverte");
        QSet<QString> deja;
        for (const FamilleLocale &famille : db->selectionner(db->famillesLocales()))
            deja.insert(_cle(famille.nom()));
        if (!estAffichee(moi))
            co_return;
        std::vector<FamilleCommune> familles;
        const auto liste = reponse.find("familles");
        if (liste != reponse.end() && liste->is_array()) {
            for (const Json &famille : *liste) {
                // Without a number, a family could be neither told apart nor asked for.
                const auto id = famille.is_object() ? famille.find("id") : famille.end();
                if (id == famille.end() || !id->is_number())
                    continue;
                FamilleCommune commune{.id = id->get<qint64>(), .nom = texteDe(famille, "nom"), .categories = {}};
                const auto categories = famille.find("categories");
                if (categories != famille.end() && categories->is_array()) {
                    for (const Json &categorie : *categories) {
                        if (categorie.is_object())
                            commune.categories.append(texteDe(categorie, "libelle"));
                    }
                }
                familles.push_back(std::move(commune));
            }
        }
        _familles = std::move(familles);
        _dejaChezVous = std::move(deja);
    } catch (...) {
        const QString texte = texteErreur(
            std::current_exception(),
            traduction::tr(QStringLiteral("Une connexion Internet est nécessaire pour consulter la liste courante.")));
        if (estAffichee(moi))
            _erreur = texte;
    }
    if (estAffichee(moi))
        _reconstruire();
}

QCoro::Task<> CatalogueCommunPage::_importer(bool tout)
{
    if (!tout && _choix.empty()) {
        afficherSnack(this, traduction::tr(QStringLiteral("Sélectionnez au moins une famille.")));
        co_return;
    }
    const QPointer<QWidget> moi(this);
    // The message outlives the page, on the window it was opened in.
    const QPointer<QWidget> fenetre(window());
    SessionController &session = _session;
    std::optional<Json> ids;
    if (!tout)
        ids = Json(_choix);
    _occupe = true;
    _reconstruire();
    try {
        const auto api = co_await session.apiConnectee();
        const Json reponse = co_await api->catalogueCommunImporter(ids);
        if (SynchroSession *synchro = session.synchro(); synchro && synchro->service()) {
            // What the server created comes later with the scheduler when this run fails.
            try {
                co_await synchro->service()->synchroniser();
            } catch (...) {
            }
        }
        const QString message = traduction::tr(
            QStringLiteral("Import terminé : {familles} famille(s), {categories} catégorie(s) ajoutée(s), {ignorees} "
                           "déjà présente(s)."),
            {{QStringLiteral("familles"), QString::number(compte(reponse, "familles"))},
             {QStringLiteral("categories"), QString::number(compte(reponse, "categories"))},
             {QStringLiteral("ignorees"), QString::number(compte(reponse, "ignorees"))}});
        afficherSnack(fenetre, message);
        if (estAffichee(moi))
            fermerPage(this);
    } catch (...) {
        const QString texte = texteErreur(std::current_exception(),
                                          traduction::tr(QStringLiteral("Une connexion Internet est nécessaire pour importer.")));
        if (estAffichee(moi))
            _erreur = texte;
    }
    if (estAffichee(moi)) {
        _occupe = false;
        _reconstruire();
    }
}

void CatalogueCommunPage::_choisir(qint64 id, bool choisie)
{
    std::erase(_choix, id);
    if (choisie)
        _choix.push_back(id);
}

void CatalogueCommunPage::_reconstruire()
{
    _page->remplacerCorps(_construireCorps());
}

QWidget *CatalogueCommunPage::_construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    if (!_familles) {
        disposition->addSpacing(48);
        if (_erreur)
            disposition->addWidget(texteErreurRouge(*_erreur));
        else
            disposition->addWidget(new IndicateurProgression(IndicateurProgression::Taille::grand), 0, Qt::AlignHCenter);
        return corps;
    }
    if (_erreur) {
        disposition->addWidget(texteErreurRouge(*_erreur));
        disposition->addSpacing(8);
    }
    if (_familles->empty()) {
        disposition->addSpacing(48);
        QLabel *vide = texteSimple(QStringLiteral("aucuneFamille"), Role::secondaire,
                                   traduction::tr(QStringLiteral("Aucune famille proposée.")));
        vide->setAlignment(Qt::AlignCenter);
        disposition->addWidget(vide);
        disposition->addSpacing(48);
    }
    for (const FamilleCommune &famille : *_familles)
        disposition->addWidget(_ligne(famille));

    const bool actifs = !_familles->empty() && !_occupe;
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
    coche->setChecked(std::ranges::find(_choix, famille.id) != _choix.end());
    coche->setEnabled(!_occupe);
    connect(coche, &QCheckBox::toggled, this, [this, id = famille.id](bool choisie) { _choisir(id, choisie); });

    QStringList parties;
    if (!famille.categories.isEmpty())
        parties.append(famille.categories.join(QStringLiteral(", ")));
    if (_dejaChezVous.contains(_cle(famille.nom)))
        parties.append(QLatin1Char('(') + traduction::tr(QStringLiteral("déjà chez vous")) + QLatin1Char(')'));
    QLabel *sousTitre = texteSimple(QStringLiteral("sousTitre"), Role::secondaire, parties.join(QStringLiteral("  ")));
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
