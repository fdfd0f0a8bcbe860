#pragma once

#include "socle/widgets/page_chargee.h"

#include <QCoro/QCoroTask>

#include <optional>

class ChampTexte;
class SessionController;

// One supplier's details, or a new supplier's: checked by the form, then
// created or changed through the stock service; an existing supplier can
// also be deactivated, reactivated or deleted here.
class FournisseurFormPage : public PageChargee
{
public:
    // uuid: the supplier to change, none for a new one.
    explicit FournisseurFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                                 QWidget *parent = nullptr);
    ~FournisseurFormPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    bool _valider();
    void _enregistrer();
    void _basculerStatut();
    QCoro::Task<> _supprimer();

    SessionController &_session;
    std::optional<QString> _uuid;
    QString _nom;
    QString _commune;
    QString _contact;
    QString _email;
    bool _actif = true;
    bool _introuvable = false;

    ChampTexte *_champNom = nullptr;
    ChampTexte *_champEmail = nullptr;
};
