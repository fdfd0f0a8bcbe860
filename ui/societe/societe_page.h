/*
 * Declares the company page, whose state is in two groups: the values being edited, which live as
 * long as the page, and pointers to widgets of the current body, which change each time the body
 * is built.
 */
#pragma once

#include "socle/widgets/page_chargee.h"
#include "ui/societe/choix_image.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ChampTexte;
class EnteteIdentite;
class QLabel;
class QToolButton;
class SessionController;
struct IdentiteDoc;

// The company's identity that heads every document, with a live preview of
// that header; a user holding "societe.edit" changes it here.
class SocietePage : public PageChargee
{
public:
    explicit SocietePage(SessionController &session, QWidget *parent = nullptr);
    SocietePage(SessionController &session, std::unique_ptr<ChoixImage> choixImage, QWidget *parent = nullptr);
    ~SocietePage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_construireApercu();
    QWidget *_construireBoutonsLogo();
    QWidget *_construireFormulaire();
    ChampTexte *_champ(const QString &nom, const QString &label, QString &valeur, bool apercu);
    IdentiteDoc _identiteApercu() const;
    void _logoChange();
    QCoro::Task<> _choisirLogo(ChoixImage::Source source);
    bool _valider();
    void _enregistrer();

    SessionController &_session;
    std::unique_ptr<ChoixImage> _choixImage;
    // Identifies the company among the records waiting to be sent; not editable here.
    QString _code;
    QString _nom;
    QString _adresse;
    QString _telephone;
    QString _email;
    QString _piedTicket;
    // Base64 text of the image; empty when there is no logo.
    std::optional<QString> _logo;
    // Set by any logo change; while it is false the save leaves the logo out.
    bool _logoModifie = false;
    bool _peutModifier = false;

    // Owned by the body, not by this class, and null until construireCorps has run.
    EnteteIdentite *_apercu = nullptr;
    QToolButton *_retirerLogo = nullptr;
    ChampTexte *_champNom = nullptr;
    ChampTexte *_champEmail = nullptr;
};
