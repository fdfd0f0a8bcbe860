/*
 * Edits a copy of one document line in four text fields and gives it back only once it passes the
 * checks. demander opens the dialog and waits; _valider parses the fields, refuses the faulty
 * ones, then recomputes the document's totals with the other lines before keeping the result.
 * Quantities are whole thousandths, prices minor units and rates hundredths of a percent, so typed
 * decimals are converted on the way in.
 */
#include "ui/commerciaux/dialogue_ligne.h"

#include "ui/commun/modale.h"
#include "gestion/gestion_exception.h"
#include "commerciaux/totaux_document.h"
#include "domain/calcul_monnaie.h"
#include "socle/widgets/champ_texte.h"
#include "domain/nombre_decimal.h"
#include "domain/quantite.h"

#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace {

// Reads "12,5" and "12.5" alike. The text comes by value because replace changes it in place.
std::optional<double> decimal(QString texte)
{
    bool lu = false;
    const double valeur = texte.replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&lu);
    if (!lu || !std::isfinite(valeur))
        return std::nullopt;
    return valeur;
}

// The computed totals are dropped; only whether calculer throws GestionException counts, and other
// exceptions pass through.
bool totauxTiennent(const std::vector<LigneSaisie> &lignes)
{
    try {
        TotauxDocument::calculer(lignes);
        return true;
    } catch (const GestionException &) {
        return false;
    }
}

// "18", "5.5": no trailing zero, no trailing point.
QString sansZeros(qint64 valeur, qint64 facteur)
{
    QString texte = QString::number(valeur / facteur);
    qint64 reste = valeur % facteur;
    if (reste == 0)
        return texte;
    // Adding facteur, a power of ten, keeps the leading zeros: 1805 with 100 leaves 5, then 105,
    // and dropping the first digit gives "05", hence "18.05".
    QString fraction = QString::number(reste + facteur).mid(1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return texte + QLatin1Char('.') + fraction;
}

} // namespace

DialogueLigne::DialogueLigne(const LigneSaisie &ligne, bool nouvelle, const Monnaie &monnaie,
                             std::vector<LigneSaisie> autres, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueLigne"),
                     nouvelle ? QStringLiteral("Ajouter une ligne") : QStringLiteral("Modifier la ligne"), parent,
                     {.libelle = QStringLiteral("OK"), .nom = QStringLiteral("ok")})
    , _ligne(ligne)
    , _monnaie(monnaie)
    , _autres(std::move(autres))
    , _designation(new ChampTexte(QStringLiteral("Désignation")))
    , _quantite(new ChampTexte(QStringLiteral("Quantité")))
    , _prix(new ChampTexte(QStringLiteral("Prix unitaire TTC (") + monnaie.symbole() + QStringLiteral(")")))
    , _tva(new ChampTexte(QStringLiteral("TVA incluse (%)")))
{
    _designation->setObjectName(QStringLiteral("designation"));
    _quantite->setObjectName(QStringLiteral("quantite"));
    _prix->setObjectName(QStringLiteral("prix"));
    _tva->setObjectName(QStringLiteral("tva"));
    _tva->champ()->setPlaceholderText(QStringLiteral("0"));
    for (ChampTexte *nombre : {_quantite, _prix, _tva})
        nombre->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _designation->champ()->setText(ligne.libelle);
    _quantite->champ()->setText(Quantite::formater(ligne.quantiteMilli).replace(QLatin1Char(','), QLatin1Char('.')));
    _prix->champ()->setText(enUnites(ligne.prixUnitaireMineur, monnaie));
    // A zero rate leaves the field empty, showing the placeholder; _valider reads empty back as 0.
    _tva->champ()->setText(ligne.tvaCentiemes == 0 ? QString() : sansZeros(ligne.tvaCentiemes, 100));
    for (ChampTexte *champ : {_designation, _quantite, _prix, _tva})
        ajouter(champ);
    _designation->champ()->setFocus();
}

QString DialogueLigne::enUnites(qint64 mineur, const Monnaie &monnaie)
{
    const QString signe = mineur < 0 ? QStringLiteral("-") : QString();
    // The sign is put back by hand, since -50 with a factor of 100 has 0 units and would lose it.
    return signe + sansZeros(qint64(NombreDecimal::valeurAbsolue(mineur)), monnaie.facteur());
}

void DialogueLigne::_valider()
{
    const QString libelle = _designation->texte().trimmed();
    const auto quantite = decimal(_quantite->texte());
    // A quantity below half a thousandth would be stored as 0, which no
    // document accepts.
    const qint64 milli = quantite && *quantite > 0 ? CalculMonnaie::essayerArrondi(*quantite * 1000).value_or(0) : 0;
    const auto prix = _monnaie.analyser(_prix->texte().trimmed());
    const QString tvaTexte = _tva->texte().trimmed();
    const auto tva = tvaTexte.isEmpty() ? std::optional(0.0) : decimal(tvaTexte);
    // milli is also 0 when the text does not read or the rounding fails, so the test below 1
    // covers those cases as well.
    if (!controlerChamps(this, {{_designation, libelle.isEmpty(), QStringLiteral("La désignation est obligatoire.")},
                                {_quantite, milli < 1, QStringLiteral("Quantité invalide.")},
                                {_prix, !prix, QStringLiteral("Prix invalide.")},
                                {_tva, !tva || *tva < 0 || *tva > 100, QStringLiteral("TVA invalide (0 à 100 %).")}}))
        return;
    LigneSaisie ligne = _ligne;
    ligne.libelle = libelle;
    ligne.quantiteMilli = milli;
    ligne.prixUnitaireMineur = *prix;
    ligne.tvaCentiemes = CalculMonnaie::essayerTauxCentiemes(*tva).value_or(0);
    // The check covers the whole document, since lines that fit one by one may not fit together.
    // _autres must not hold the line being edited, or it would count twice.
    std::vector<LigneSaisie> document = _autres;
    document.push_back(ligne);
    if (!totauxTiennent(document)) {
        refuser(_prix, QStringLiteral("Total trop grand : réduisez la quantité ou le prix."));
        return;
    }
    _resultat = ligne;
    accept();
}

// The line, currency and other lines come by value: the coroutine outlives the call and must own
// what it uses.
QCoro::Task<std::optional<LigneSaisie>> DialogueLigne::demander(QWidget *page, LigneSaisie ligne, bool nouvelle,
                                                                Monnaie monnaie, std::vector<LigneSaisie> autres)
{
    QPointer<DialogueLigne> dialogue(
        new DialogueLigne(ligne, nouvelle, monnaie, std::move(autres), page->window()));
    if (co_await modale(dialogue) != FinModale::acceptee)
        co_return std::nullopt;
    co_return dialogue->_resultat;
}
