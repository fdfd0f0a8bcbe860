#pragma once

#include "commerciaux/ligne_saisie.h"
#include "domain/monnaie.h"
#include "data/tables/clients.h"
#include "data/tables/documents.h"
#include "socle/widgets/page_chargee.h"

#include <QDate>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class ChampTexte;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class SessionController;

// Enters a new quote ("devis") or invoice ("facture"): a registered customer
// or typed details, catalogue or free lines with the totals as they will be
// stored, and for an invoice its due date. A saved document is only changed
// from its detail page, so the form always creates.
class DocumentFormPage : public PageChargee
{
public:
    // The list opens the form with the type to create; uuid is never one of
    // an existing document.
    DocumentFormPage(SessionController &session, QString type, std::optional<QString> uuid = {});

    // The page that takes the form's place once the document is saved; the
    // form only closes while none is given.
    static std::function<QWidget *(SessionController &, const QString &uuid)> pageDetail;

    const std::vector<LigneSaisie> &lignes() const { return _lignes; }
    // A line prepared from the catalogue product, then the line dialog.
    void ajouterProduit(const QString &produitUuid);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    bool _facture() const { return _type == texteDe(DocumentLocalType::facture); }
    void _charger();
    QWidget *_construireClient();
    QWidget *_construireEcheance();
    void _reconstruireLignes();
    QWidget *_ligne(std::size_t index);
    void _choisirClient(int index);
    void _choisirProduit();
    QCoro::Task<> _changerEcheance();
    QCoro::Task<> _editer(LigneSaisie ligne, std::optional<std::size_t> index);
    void _enregistrer();
    void _majBouton();

    SessionController &_session;
    QString _type;
    Monnaie _monnaie{QStringLiteral("FCFA"), 0, QStringLiteral("XOF")};
    std::vector<ClientLocal> _clients;
    std::optional<QString> _clientUuid;
    std::optional<QDate> _echeance;
    std::vector<LigneSaisie> _lignes;
    bool _enregistrement = false;

    QComboBox *_listeClients = nullptr;
    ChampTexte *_nom = nullptr;
    ChampTexte *_telephone = nullptr;
    ChampTexte *_email = nullptr;
    ChampTexte *_adresse = nullptr;
    QPlainTextEdit *_note = nullptr;
    QLabel *_texteEcheance = nullptr;
    QVBoxLayout *_zoneLignes = nullptr;
    QLabel *_totalHt = nullptr;
    QLabel *_totalTva = nullptr;
    QLabel *_totalTtc = nullptr;
    QPushButton *_bouton = nullptr;
};
