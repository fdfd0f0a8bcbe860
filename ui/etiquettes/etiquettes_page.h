#pragma once

#include "etiquettes/etiquette_pdf.h"
#include "etiquettes/etiquettes_service.h"
#include "etiquettes/modele_etiquette.h"
#include "domain/monnaie.h"
#include "data/tables/produits.h"
#include "socle/widgets/page_chargee.h"

#include <QByteArray>
#include <QMap>
#include <QPageLayout>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class AppDatabase;
class LigneProduitEtiquette;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class SessionController;

// Product labels: a label model picked among the built-in and the company's
// ones, the products ticked with their number of labels, then the PDF
// printed, previewed or shared.
class EtiquettesPage : public PageChargee
{
public:
    // preselection: products ticked with 1 label at opening.
    explicit EtiquettesPage(SessionController &session, QStringList preselection = {}, QWidget *parent = nullptr);

    enum class Action { imprimer, apercu, partager };

    // The products shown under the current search.
    std::vector<const ProduitLocal *> _filtres() const;
    // Every loaded product in the selection, in list order, with its count;
    // the search does not hide anything here.
    std::vector<LigneEtiquette> _lignes() const;
    // Labels asked for over the whole selection.
    int _total() const;

    // The label PDF of modele over lignes, with the company's base currency,
    // its name when the model shows it, and its families. PdfException and
    // database errors reach the caller.
    static QByteArray _pdf(AppDatabase &db, const ModeleEtiquette &modele, const std::vector<LigneEtiquette> &lignes);
    // A4 with 2 cm margins for a sheet; the label's own size, no margin, on a roll.
    static QPageLayout _formatPage(const ModeleEtiquette &modele);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    EtiquettesService _service() const;
    // Reads everything, choisir the model to show when given.
    void _lire(const std::optional<QString> &choisir);
    // Reads again and redraws; a failure is shown on the red bar.
    void _charger(std::optional<QString> choisir = std::nullopt);
    QCoro::Task<> _agir(Action action);
    QCoro::Task<> _modifier(bool copier);
    void _supprimerModele();
    void _changer(const QString &uuid, int quantite);
    void _toutCocher();
    void _toutDecocher();

    QWidget *_construireListe();
    void _redessinerListe();
    void _redessinerResume();
    void _definirOccupe(bool occupe);
    const ModeleEtiquette *_modele() const;

    SessionController &_session;
    QMap<QString, int> _selection;
    std::vector<ProduitLocal> _produits;
    std::vector<ModeleEtiquette> _modeles;
    std::optional<QString> _choisi;
    QString _texteRecherche;
    ModelesPerso _perso;
    Monnaie _monnaie = Monnaie::parDefaut();
    bool _occupe = false;

    QVBoxLayout *_emplacementListe = nullptr;
    QWidget *_liste = nullptr;
    QMap<QString, LigneProduitEtiquette *> _lignesAffichees;
    QWidget *_barre;
    QLabel *_resume;
    QToolButton *_partager;
    QPushButton *_apercu;
    QPushButton *_imprimer;
};
