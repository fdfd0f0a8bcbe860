#include "ui/referentiels/tva_page.h"

#include "src/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/gestion/avec_attente.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/compte/interrupteur.h"
#include "ui/compte/ligne_compte.h"
#include "src/widgets/confirmer.h"
#include "ui/referentiels/dialogue_tva.h"
#include "src/widgets/ecran_vide.h"
#include "ui/gestion/executer.h"
#include "ui/referentiels/formats_referentiels.h"
#include "ui/referentiels/lignes_referentiels.h"
#include "src/widgets/navigateur.h"
#include "src/widgets/page_titree.h"
#include "ui/referentiels/referentiels_de.h"
#include "referentiels/referentiels_service.h"
#include "session/session_controller.h"

#include <QToolButton>
#include <QVBoxLayout>

TvaPage::TvaPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("tva"));
    auto *page = new PageTitree(QStringLiteral("Taux de TVA"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    _liste = new AvecAttente(session, [this](const QSet<QString> &enAttente) { return _construire(enAttente); });
    page->contenu()->addWidget(_liste);
    auto *ajout = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouveau taux"), this);
    ajout->setObjectName(QStringLiteral("nouveau"));
    connect(ajout, &QToolButton::clicked, this, [this] { _ouvrirDialogue(std::nullopt); });

    if (AppDatabase *db = session.db()) {
        const auto &table = db->tvasLocales();
        _surveillance = db->surveiller(table, {.ordre = {table.taux().croissant()}},
                                       [this](const std::vector<TvaLocale> &tvas) {
                                           _tvas = tvas;
                                           _liste->reconstruire();
                                       });
    }
}

TvaPage::~TvaPage() = default;

QWidget *TvaPage::_construire(const QSet<QString> &enAttente)
{
    if (_tvas.empty())
        return ecranVide(QStringLiteral("Aucun taux de TVA."));
    std::vector<QWidget *> lignes;
    for (const TvaLocale &tva : _tvas) {
        const QString code = tva.code();
        auto *ligne = lignes_referentiels::ligne(
            {}, code + QStringLiteral("  -  ") + tauxTvaAffiche(tva.taux()) + QStringLiteral(" %"), {}, tva.actif(),
            enAttente.contains(code));
        auto *bascule = lignes_referentiels::interrupteur(tva.actif(), true);
        connect(bascule, &Interrupteur::clicked, this, [this, code, actif = !tva.actif()] {
            executer(this, _session, [&] { referentielsDe(_session).modifierTva(code, {{"actif", actif}}); });
        });
        auto *suppression =
            lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
        connect(suppression, &QToolButton::clicked, this,
                [this, code] { lancerAction(this, [this, code] { return _supprimer(code); }); });
        ligne->ajouterFin(bascule);
        ligne->ajouterFin(suppression);
        connect(ligne, &LigneCompte::clicked, this, [this, tva] { _ouvrirDialogue(tva); });
        lignes.push_back(ligne);
    }
    return lignes_referentiels::liste(lignes);
}

void TvaPage::_ouvrirDialogue(const std::optional<TvaLocale> &tva)
{
    const std::optional<QString> code = tva ? std::optional(tva->code()) : std::nullopt;
    auto *dialogue = new DialogueTva(code, tva ? tauxTvaAffiche(tva->taux()) : QString(), window());
    dialogue->ouvrirPour(this, [this, dialogue, code] {
        const auto taux = tauxOuAvertir(this, dialogue->taux());
        if (!taux)
            return;
        executer(this, _session, [&] {
            if (code)
                referentielsDe(_session).modifierTva(*code, {{"taux", *taux}});
            else
                referentielsDe(_session).creerTva(dialogue->code(), *taux);
        });
    });
}

QCoro::Task<> TvaPage::_supprimer(QString code)
{
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer ce taux ?"),
                                             QStringLiteral("Impossible si des produits l'utilisent."));
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { referentielsDe(_session).supprimerTva(code); }, QStringLiteral("Taux supprimé."));
}
