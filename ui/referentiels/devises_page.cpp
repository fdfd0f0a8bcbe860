#include "ui/referentiels/devises_page.h"

#include "data/app_database.h"
#include "ui/gestion/avec_attente.h"
#include "ui/compte/interrupteur.h"
#include "ui/compte/ligne_compte.h"
#include "ui/referentiels/dialogue_devise.h"
#include "src/widgets/ecran_vide.h"
#include "ui/gestion/executer.h"
#include "ui/referentiels/formats_referentiels.h"
#include "ui/referentiels/lignes_referentiels.h"
#include "src/widgets/page_titree.h"
#include "ui/referentiels/referentiels_de.h"
#include "referentiels/referentiels_service.h"
#include "session/session_controller.h"

#include <QVBoxLayout>

DevisesPage::DevisesPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("devises"));
    auto *page = new PageTitree(QStringLiteral("Devises"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    _liste = new AvecAttente(session, [this](const QSet<QString> &enAttente) { return _construire(enAttente); });
    page->contenu()->addWidget(_liste);

    if (AppDatabase *db = session.db()) {
        _surveillanceSociete = db->surveiller(db->societesLocales(), {.limite = 1},
                                              [this](const std::vector<SocieteLocale> &societes) {
                                                  _deviseBase = societes.empty() ? std::nullopt
                                                                                 : societes.front().deviseBase();
                                                  _liste->reconstruire();
                                              });
        const auto &table = db->devisesLocales();
        _surveillanceDevises = db->surveiller(table, {.ordre = {table.codeIso().croissant()}},
                                              [this](const std::vector<DeviseLocale> &devises) {
                                                  _devises = devises;
                                                  _liste->reconstruire();
                                              });
    }
}

DevisesPage::~DevisesPage() = default;

QWidget *DevisesPage::_construire(const QSet<QString> &enAttente)
{
    if (_devises.empty())
        return ecranVide(QStringLiteral("Aucune devise."));
    std::vector<QWidget *> lignes;
    for (const DeviseLocale &devise : _devises) {
        const QString code = devise.codeIso();
        const bool deBase = _deviseBase == code;
        const QString titre = devise.libelle() + QStringLiteral(" (") + code + QLatin1Char(')')
                            + (deBase ? QStringLiteral("  -  devise de base") : QString());
        const QString sousTitre = QStringLiteral("Symbole ") + devise.symbole() + QStringLiteral("  -  taux ")
                                + tauxConversionAffiche(devise.tauxConversion()) + QStringLiteral("  -  ")
                                + QString::number(devise.decimales()) + QStringLiteral(" décimale(s)");
        auto *ligne = lignes_referentiels::ligne({}, titre, sousTitre, true, enAttente.contains(code));
        auto *bascule = lignes_referentiels::interrupteur(devise.actif(), !deBase);
        connect(bascule, &Interrupteur::clicked, this,
                [this, code, actif = !devise.actif()] { _modifier(code, {{"actif", actif}}); });
        ligne->ajouterFin(bascule);
        connect(ligne, &LigneCompte::clicked, this, [this, devise] { _ouvrirDialogue(devise); });
        lignes.push_back(ligne);
    }
    return lignes_referentiels::liste(lignes);
}

void DevisesPage::_modifier(const QString &codeIso, const nlohmann::ordered_json &changements)
{
    executer(this, _session, [&] { referentielsDe(_session).modifierDevise(codeIso, changements); });
}

void DevisesPage::_ouvrirDialogue(const DeviseLocale &devise)
{
    auto *dialogue = new DialogueDevise(devise, window());
    dialogue->ouvrirPour(this, [this, dialogue, code = devise.codeIso()] {
        const auto taux = tauxOuAvertir(this, dialogue->taux());
        if (taux)
            _modifier(code, {{"taux_conversion", *taux}, {"symbole", dialogue->symbole().toStdString()}});
    });
}
