#pragma once

#include "domain/monnaie.h"
#include "promotions/promotion_saisie.h"
#include "socle/widgets/page_chargee.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ChampTexte;
class NomsCache;
class QPushButton;
class QVBoxLayout;
class SessionController;

// Creates a promotion, or changes one, with the common fields and those its
// kind needs; checks the amounts, percentages and line quantities it reads
// itself and leaves the rest to the promotions service. Closes once saved.
class PromotionFormPage : public PageChargee
{
public:
    // One product line as typed.
    struct LigneProduit
    {
        QString produitUuid;
        QString quantite = QStringLiteral("1");
        QString prix{};
        // "principal", "combinaison" or "offert".
        QString typeProduit;
    };

    // uuid: the promotion to change, none for a new one.
    explicit PromotionFormPage(SessionController &session, std::optional<QString> uuid = std::nullopt,
                               QWidget *parent = nullptr);
    ~PromotionFormPage() override;

    // A whole number with an optional sign; none for anything else.
    static std::optional<qint64> _entier(const QString &texte);
    // A typed percentage in hundredths of a percent; none unless a finite
    // decimal number, a comma read as a point.
    static std::optional<qint64> _pourcentage(const QString &texte);
    // Hundredths of a percent as typed: 1250 reads 12,5.
    static QString _pct(qint64 centiemes);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_section();
    QWidget *_listeProduits(const QString &titre, bool avecPrix);
    QWidget *_blocReduction();
    QWidget *_rangeeOfferte(const QString &texte, std::function<void()> ouvrir);
    QWidget *_champ(const char *nom, const QString &label, QString &valeur, Qt::InputMethodHints clavier = {});
    void _ajouterProduit(bool offert = false);
    void _choisirProduitOffert();
    std::optional<PromotionSaisie> _construire();
    void _enregistrer();
    std::optional<qint64> _mineurDe(const QString &texte) const;
    QString _mineur(const std::optional<qint64> &montant) const;
    QString _libelle(const QString &produitUuid) const;
    bool _avecReduction() const;
    bool _fixeForce() const;
    bool _fixe() const;

    SessionController &_session;
    const std::optional<QString> _uuid;

    QString _type = QStringLiteral("quantite_prix_fixe");
    QString _typeReduction = QStringLiteral("pourcentage");
    bool _permanente = true;
    std::optional<QString> _dateDebut;
    std::optional<QString> _dateFin;
    QString _jourSemaine = QStringLiteral("all");
    std::optional<QString> _produitOffertUuid;
    std::vector<LigneProduit> _lignes;
    std::optional<LigneProduit> _ligneOfferte;
    Monnaie _monnaie = Monnaie::parDefaut();
    std::unique_ptr<NomsCache> _noms;
    bool _enCours = false;
    // What the form refused, and the text of the field bound to it.
    struct Refus
    {
        const QString *valeur;
        QString message;
    };
    std::optional<Refus> _refus;
    // The field of _refus as last built; none while that field is not shown.
    ChampTexte *_champRefuse = nullptr;

    // The text fields, by their labels.
    QString _titre;
    QString _description;
    QString _codePromo;
    QString _heureDebut;
    QString _heureFin;
    QString _quantiteCible;
    QString _prixSpecialCible;
    QString _quantiteAchetee;
    QString _quantiteOfferte;
    QString _seuilMontant;
    QString _seuilQuantite;
    QString _valeurReduction;
    QString _valeurMax;

    QPushButton *_boutonEnregistrer = nullptr;
};
