#pragma once

#include "socle/widgets/page_chargee.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ChampTexte;
class Interrupteur;
class PageTitree;
class PartageFichiers;
class SessionController;

// One customer's details, or a new customer's: checked when saved, then
// created or changed through the management service; an existing customer
// can also be deleted here.
class ClientFormPage : public PageChargee
{
public:
    // uuid: the customer to change, none for a new one.
    explicit ClientFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                            QWidget *parent = nullptr);
    ClientFormPage(SessionController &session, std::optional<QString> uuid, std::unique_ptr<PartageFichiers> partage,
                   QWidget *parent = nullptr);
    ~ClientFormPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_construireFormulaire();
    bool _valider();
    void _enregistrer();
    QCoro::Task<> _supprimer();
    void _partager();

    SessionController &_session;
    std::optional<QString> _uuid;
    std::unique_ptr<PartageFichiers> _partage;
    QString _nom;
    QString _telephone;
    QString _email;
    QString _adresse;
    QString _ncc;
    bool _actif = true;
    bool _introuvable = false;

    PageTitree *_page;
    ChampTexte *_champNom = nullptr;
    ChampTexte *_champEmail = nullptr;
};
