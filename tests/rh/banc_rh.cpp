/*
 * Sets up the company, currencies and rights that HR tests start from, and offers helpers that
 * write rows directly, as a pull would, so a test can reach a state without the service. The other
 * helpers read the outbox back, build the expected undo text and check that a refused action left
 * employees, pay terms and queue untouched.
 */
#include "tests/rh/banc_rh.h"

#include "gestion/droits.h"
#include "tests/support/matchers.h"
#include "tests/support/devises_essai.h"

BancRh::BancRh()
{
    // The currencies go in before the company, whose base currency names XOF by its code.
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
    accorder({droits::rh_employes_view, droits::rh_employes_manage, droits::rh_employes_supprimer,
              droits::rh_paie_manage, droits::rh_conges_manage, droits::rh_presences_manage});
}

void BancRh::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancRh::seulement(const QStringList &codes)
{
    // Emptied first, because accorder adds to the rights already there. An empty list therefore
    // leaves no right at all.
    base.supprimerTout(base.droitsLocaux());
    accorder(codes);
}

void BancRh::baseEn(const QString &code)
{
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = code},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

void BancRh::employe(const QString &uuid, const QString &nom, EmployesLocauxCompanion autres)
{
    base.inserer(base.employesLocaux(), EmployesLocauxCompanion::insert(uuid, nom, std::move(autres)));
}

void BancRh::remunerationPullee(const QString &uuid, const QString &employeUuid, RemunerationsLocalesCompanion autres)
{
    base.inserer(base.remunerationsLocales(), RemunerationsLocalesCompanion::insert(uuid, employeUuid, std::move(autres)));
}

std::string BancRh::seulPayload()
{
    const auto ops = operations();
    // An empty queue throws here too, so front() below has an element to read.
    if (ops.size() != 1)
        throw std::runtime_error("operations en file : " + std::to_string(ops.size()));
    return ops.front().payload().toStdString();
}

std::string BancRh::instantane(std::initializer_list<std::tuple<const char *, QString, Json>> entrees)
{
    // Json is an ordered_json, so the keys stay in the order written below and the dump can be
    // compared as text.
    Json liste = Json::array();
    for (const auto &[table, uuid, ligne] : entrees)
        liste.push_back({{"table", table}, {"uuid", uuid.toStdString()}, {"ligne", ligne}});
    Json multi = Json::object();
    multi["multi"] = std::move(liste);
    return multi.dump();
}

void BancRh::verifierRefus(const std::function<void()> &action, const char *code)
{
    const auto employesAvant = employes();
    const auto remunerationsAvant = remunerations();
    const auto operationsAvant = operations().size();
    EXPECT_THAT(action, LeveCode(code));
    EXPECT_EQ(employes(), employesAvant);
    EXPECT_EQ(remunerations(), remunerationsAvant);
    EXPECT_EQ(operations().size(), operationsAvant);
}
