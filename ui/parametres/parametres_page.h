#pragma once

#include "data/parametres/parametre_def.h"
#include "socle/widgets/page_chargee.h"

#include <QPointer>
#include <QSet>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <vector>

class SessionController;

// The company settings of the server's catalogue, grouped, each with the
// control of its type; read-only without "societe.edit". Also the
// workstation's language and display currency, and the reference lists.
// The page reads its data when it loads itself, not at every database change.
class ParametresPage : public PageChargee
{
public:
    explicit ParametresPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;
    // A change of language, made here or elsewhere: the title and the whole
    // body in the new language.
    void changeEvent(QEvent *evenement) override;

private:
    using Json = nlohmann::ordered_json;

    void _lire();
    // After a change: only the settings part is built again, the selectors
    // and links around it stay.
    void _reconstruire();
    QWidget *_construireReglages();
    QWidget *_groupes(const QSet<QString> &enAttente);
    QWidget *_controle(const ParametreDef &definition, bool enAttente);
    void _definir(const ParametreDef &definition, const Json &valeur);
    Json _valeur(const ParametreDef &definition) const;

    SessionController &_session;
    std::vector<ParametreDef> _catalogue;
    Json _valeurs = Json::object();
    bool _modifiable = false;

    QPointer<QWidget> _corps;
    // The part of the body that a reload replaces: the selectors and links
    // around it stay.
    QPointer<QWidget> _reglages;
};
