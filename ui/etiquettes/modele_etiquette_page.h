#pragma once

#include "socle/widgets/icones.h"
#include "etiquettes/modele_etiquette.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class ChampTexte;
class Interrupteur;
class QAbstractButton;
class QComboBox;
class QLabel;
class QSlider;
class SessionController;

// Creates or changes one of the company's label models: its format, what it
// shows and how, with the computed label size as it is typed and a preview
// on a sample product. Closes once saved, announcing the saved model.
class ModeleEtiquettePage : public QWidget
{
    Q_OBJECT

public:
    // existant: modele is a company model edited in place; otherwise a new
    // one (a copy already made by the caller).
    ModeleEtiquettePage(SessionController &session, ModeleEtiquette modele, bool existant, QWidget *parent = nullptr);

    // The model as the form now stands.
    ModeleEtiquette _courant() const;
    // The number typed in the field of cle ("," read as "."), else repli.
    double _n(const QString &cle, double repli) const;
    // A millimetre value as a field opens with it: 50, 64.5.
    static QString _s(double valeur);

Q_SIGNALS:
    void enregistre(const QString &id);

private:
    struct Segment
    {
        QString texte;
        QString valeur;
        std::optional<icones::Forme> icone{};
        // Shown chosen for any value that no segment names.
        bool parDefaut = false;
    };

    ChampTexte *_champNombre(const QString &cle, const QString &label, bool entier = false);
    QWidget *_interrupteur(const QString &nom, const QString &label, bool ModeleEtiquette::*champ);
    QWidget *_segments(const QString &nom, const std::vector<Segment> &segments, QString ModeleEtiquette::*champ);
    void _enregistrer();
    void _apercu();
    // The model as typed once it reads: a missing name or a number of the
    // mode shown that does not read is refused under its field, the model's
    // own rules on the red bar.
    std::optional<ModeleEtiquette> _controle();
    // The number typed under cle, none when it does not read whole.
    std::optional<double> _lu(const QString &cle) const;
    // Shows _m and the typed numbers: the mode's fields, the computed size,
    // the switches, segments and sliders.
    void _redessiner();

    SessionController &_session;
    const bool _existant;
    ModeleEtiquette _m;
    ChampTexte *_nom;
    ChampTexte *_texte;
    QMap<QString, ChampTexte *> _nombres;

    QWidget *_planche = nullptr;
    QWidget *_rouleau = nullptr;
    QLabel *_taille = nullptr;
    QLabel *_libelleTailleNom = nullptr;
    QLabel *_libelleTaillePrix = nullptr;
    QSlider *_tailleNom = nullptr;
    QSlider *_taillePrix = nullptr;
    QComboBox *_typeCode = nullptr;
    std::vector<std::pair<Interrupteur *, bool ModeleEtiquette::*>> _bascules;
    std::vector<std::pair<QAbstractButton *, std::function<bool()>>> _segmentsChoisis;
};
