#pragma once

#include "data/tables/projets.h"
#include "socle/widgets/page_chargee.h"
#include "ui/projets/vocabulaire_projets.h"

#include <optional>
#include <vector>

class ChampTexte;
class LigneDate;
class QComboBox;
class QPlainTextEdit;
class SessionController;

// A new task, free or in one of the open projects, created through the
// projects service; the duration is read in hours.
class TacheFormPage : public PageChargee
{
public:
    // projetUuid: the project chosen first, none for a free task.
    explicit TacheFormPage(SessionController &session, std::optional<QString> projetUuid = std::nullopt,
                           QWidget *parent = nullptr);
    ~TacheFormPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _creer();

    SessionController &_session;
    // Kept while the open projects are not read yet.
    std::optional<QString> _projet;
    std::optional<QString> _responsable;
    QString _priorite = QStringLiteral("normale");
    vocabulaire_projets::Noms _noms;
    std::vector<ProjetLocal> _ouverts;

    ChampTexte *_titre = nullptr;
    QPlainTextEdit *_description = nullptr;
    QComboBox *_choixProjet = nullptr;
    QComboBox *_choixResponsable = nullptr;
    LigneDate *_debut = nullptr;
    LigneDate *_echeance = nullptr;
    ChampTexte *_duree = nullptr;
};

// Hours as typed, "," read as ".": none for a blank text; the text itself
// when it does not read as a number (the caller refuses it).
struct DureeLue
{
    std::optional<double> heures;
    bool lisible = true;
};
DureeLue lireDuree(const QString &texte);
