#pragma once

#include "domain/monnaie.h"
#include "ui/commun/dialogue_saisie.h"

#include <QCoro/QCoroTask>

#include <optional>

class ChampTexte;

// One delivered line as the editor shows and gives it back.
struct LigneBlEditee
{
    qint64 quantiteLivreeMilli = 0;
    std::optional<QString> datePeremption{};
    qint64 puAchatHtMineur = 0;
};

// The editor of one line of a delivery note: the delivered quantity, the
// purchase price and the expiry date.
class DialogueLigneBl : public DialogueSaisie
{
public:
    DialogueLigneBl(const QString &libelle, qint64 quantiteCommandeeMilli, const LigneBlEditee &ligne,
                    const Monnaie &monnaie, QWidget *parent);

    // The line as "Valider" took it; none when the editor closed another
    // way. A refused entry keeps it open with what was typed.
    static QCoro::Task<std::optional<LigneBlEditee>> demander(QWidget *page, QString libelle, qint64 quantiteCommandeeMilli,
                                          LigneBlEditee ligne, Monnaie monnaie);

protected:
    void _valider() override;

private:
    void _montrerDate();

    Monnaie _monnaie;
    ChampTexte *_quantite;
    ChampTexte *_prix;
    QWidget *_champDate = nullptr;
    std::optional<QString> _datePeremption;
    std::optional<LigneBlEditee> _resultat;
};
