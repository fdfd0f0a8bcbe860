#include "ui/referentiels/moyens_paiement_page.h"

#include "src/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/gestion/avec_attente.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/compte/interrupteur.h"
#include "ui/compte/ligne_compte.h"
#include "src/widgets/confirmer.h"
#include "ui/referentiels/dialogue_moyen.h"
#include "src/widgets/ecran_vide.h"
#include "ui/gestion/executer.h"
#include "ui/referentiels/lignes_referentiels.h"
#include "src/widgets/navigateur.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/page_titree.h"
#include "ui/referentiels/referentiels_de.h"
#include "referentiels/referentiels_service.h"
#include "session/session_controller.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Taking the order of the line above puts both on it; a second press then
// goes strictly above.
qint64 ordreMonte(qint64 dessus, qint64 ordre)
{
    return dessus == ordre ? ordre - 1 : dessus;
}

} // namespace

MoyensPaiementPage::MoyensPaiementPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("moyensPaiement"));
    auto *page = new PageTitree(QStringLiteral("Moyens de paiement"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    _liste = new AvecAttente(session, [this](const QSet<QString> &enAttente) { return _construire(enAttente); });
    page->contenu()->addWidget(_liste);
    auto *ajout = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouveau moyen"), this);
    ajout->setObjectName(QStringLiteral("nouveau"));
    connect(ajout, &QToolButton::clicked, this, [this] { _ouvrirDialogue(std::nullopt); });

    if (AppDatabase *db = session.db()) {
        const auto &table = db->moyensPaiementLocaux();
        _surveillance = db->surveiller(table, {.ordre = {table.ordre().croissant()}},
                                       [this](const std::vector<MoyenPaiementLocal> &moyens) {
                                           _moyens = moyens;
                                           _liste->reconstruire();
                                       });
    }
}

MoyensPaiementPage::~MoyensPaiementPage() = default;

QWidget *MoyensPaiementPage::_construire(const QSet<QString> &enAttente)
{
    if (_moyens.empty())
        return ecranVide(QStringLiteral("Aucun moyen de paiement."));
    std::vector<QWidget *> lignes;
    for (size_t i = 0; i < _moyens.size(); ++i)
        lignes.push_back(_ligne(i, enAttente.contains(_moyens[i].code())));
    return lignes_referentiels::liste(lignes);
}

QWidget *MoyensPaiementPage::_ligne(size_t indice, bool enAttente)
{
    const MoyenPaiementLocal &moyen = _moyens[indice];
    const QString code = moyen.code();
    const bool protege = ReferentielsService::estMoyenProtege(code);
    auto *ligne = lignes_referentiels::ligne(icones::dessin(icones::Forme::paiements, 24, QColor(couleurs::marine)),
                                             moyen.nom(), protege ? code + QStringLiteral("  -  indispensable") : code,
                                             moyen.actif(), enAttente);

    auto *monter = lignes_referentiels::bouton(QStringLiteral("monter"), icones::Forme::monter, QStringLiteral("Monter"));
    monter->setEnabled(indice > 0);
    if (indice > 0) {
        const qint64 ordre = ordreMonte(_moyens[indice - 1].ordre(), moyen.ordre());
        connect(monter, &QToolButton::clicked, this, [this, code, ordre] { _modifier(code, {{"ordre", ordre}}); });
    }
    auto *bascule = lignes_referentiels::interrupteur(moyen.actif(), !protege);
    connect(bascule, &Interrupteur::clicked, this,
            [this, code, actif = !moyen.actif()] { _modifier(code, {{"actif", actif}}); });
    ligne->ajouterFin(monter);
    ligne->ajouterFin(bascule);
    auto *suppression =
        lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
    if (protege) {
        // Its place kept empty, so that the switches stay in one column.
        QSizePolicy place = suppression->sizePolicy();
        place.setRetainSizeWhenHidden(true);
        suppression->setSizePolicy(place);
        suppression->hide();
    } else {
        connect(suppression, &QToolButton::clicked, this,
                [this, code] { lancerAction(this, [this, code] { return _supprimer(code); }); });
    }
    ligne->ajouterFin(suppression);
    connect(ligne, &LigneCompte::clicked, this, [this, moyen] { _ouvrirDialogue(moyen); });
    return ligne;
}

void MoyensPaiementPage::_modifier(const QString &code, const nlohmann::ordered_json &changements)
{
    executer(this, _session, [&] { referentielsDe(_session).modifierMoyen(code, changements); });
}

void MoyensPaiementPage::_ouvrirDialogue(const std::optional<MoyenPaiementLocal> &moyen)
{
    auto *dialogue = new DialogueMoyen(moyen ? std::optional(moyen->nom()) : std::nullopt, window());
    const std::optional<QString> code = moyen ? std::optional(moyen->code()) : std::nullopt;
    dialogue->ouvrirPour(this, [this, dialogue, code] {
        if (code)
            _modifier(*code, {{"nom", dialogue->nom().toStdString()}});
        else
            executer(this, _session, [&] { referentielsDe(_session).creerMoyen(dialogue->nom()); });
    });
}

QCoro::Task<> MoyensPaiementPage::_supprimer(QString code)
{
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer ce moyen ?"),
                                             QStringLiteral("Impossible s'il a déjà servi : désactivez-le plutôt."));
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { referentielsDe(_session).supprimerMoyen(code); },
             QStringLiteral("Moyen supprimé."));
}
