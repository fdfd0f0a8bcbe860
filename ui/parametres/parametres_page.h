#pragma once

#include "data/parametres/parametre_def.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <vector>

class PageTitree;
class SessionController;

// The company settings of the server's catalogue, grouped, each with the
// control of its type; read-only without "societe.edit". Also the
// workstation's language and display currency, and the reference lists.
// The page reads its data when it loads itself, not at every database change.
class ParametresPage : public QWidget
{
public:
    explicit ParametresPage(SessionController &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;
    // A change of language, made here or elsewhere: the title and the whole
    // body in the new language.
    void changeEvent(QEvent *evenement) override;

private:
    using Json = nlohmann::ordered_json;

    void _recharger();
    QCoro::Task<> _charger();
    void _reconstruire();
    QWidget *_construireCorps();
    QWidget *_construireReglages();
    QWidget *_groupes(const QSet<QString> &enAttente);
    QWidget *_controle(const ParametreDef &definition, bool enAttente);
    void _definir(const ParametreDef &definition, const Json &valeur);
    Json _valeur(const ParametreDef &definition) const;

    SessionController &_session;
    std::vector<ParametreDef> _catalogue;
    Json _valeurs = Json::object();
    bool _modifiable = false;
    bool _charge = false;
    bool _montree = false;

    PageTitree *_page;
    QPointer<QWidget> _corps;
    // The part of the body that a reload replaces: the selectors and links
    // around it stay.
    QPointer<QWidget> _reglages;
};
