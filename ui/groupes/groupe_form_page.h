#pragma once

#include "gestion/catalogue_droits.h"
#include "data/tables/societe.h"
#include "socle/widgets/page_chargee.h"

#include <QPointer>
#include <QSet>

#include <QCoro/QCoroTask>

#include <optional>

class ChampTexte;
class PageTitree;
class SessionController;

// A group of rights: its name, its description and its codes by section of
// the rights catalogue. Only codes the user may grant can be ticked; a
// system group is shown read-only.
class GroupeFormPage : public PageChargee
{
public:
    explicit GroupeFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                            QWidget *parent = nullptr);
    // fichierCatalogue: where the rights catalogue is read.
    GroupeFormPage(SessionController &session, std::optional<QString> uuid, QString fichierCatalogue,
                   QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_section(const SectionDroits &section);
    bool _delegable(const QString &code) const;
    bool _lectureSeule() const;
    void _cocher(const QStringList &codes, bool coche);
    void _enregistrer();
    QCoro::Task<> _supprimer();

    SessionController &_session;
    std::optional<QString> _uuid;
    QString _fichierCatalogue;
    QString _nom;
    QString _description;
    QSet<QString> _coches;
    QSet<QString> _mesCodes;
    CatalogueDroits _catalogue;
    std::optional<QString> _erreurCatalogue;
    bool _utilisateurSysteme = false;
    std::optional<GroupeLocal> _groupe;
    bool _introuvable = false;
    QSet<QString> _ouvertes;

    PageTitree *_page;
    ChampTexte *_champNom = nullptr;
};
