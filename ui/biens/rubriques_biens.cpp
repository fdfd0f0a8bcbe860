/*
 * Describes the property section as data: its menu entries and one home tile, each with a label, a
 * page factory and a list of rights. No page is created here by hand; the entries carry factories
 * for that. Several entries lead to the same page class and differ by the argument given to its
 * factory.
 */
#include "ui/biens/rubriques_biens.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/biens/biens_page.h"
#include "ui/biens/chauffeurs_page.h"
#include "ui/biens/proprietaires_page.h"
#include "ui/biens/reservations_biens_page.h"
#include "ui/biens/suivi_biens_page.h"
#include "ui/rubriques/rubriques_ui.h"

using namespace Qt::StringLiterals;

namespace {

// Shared by the catalogue, sales and rentals entries, which all open BiensPage, with 0, 1 and 2 in
// turn.
const QStringList codesBiens = {droits::immobilier_biens_view, droits::immobilier_biens_manage,
                                droits::immobilier_locations_view, droits::immobilier_locations_manage};
// Leaves out the rental rights, for the owners and follow-up entries.
const QStringList codesBiensSeuls = {droits::immobilier_biens_view, droits::immobilier_biens_manage};

} // namespace

RubriquesUi rubriquesBiens()
{
    using icones::Forme;
    // The home tile opens the same page as the catalogue entry and spells out the four rights of
    // codesBiens, so a change to that list has to be made in both places.
    return {
        .menu = {
            {PlaceMenu::biens, 10, u"Catalogue des biens"_s, true, fabrique<BiensPage>(0), codesBiens},
            {PlaceMenu::biens, 20, u"Ventes de biens"_s, true, fabrique<BiensPage>(1), codesBiens},
            {PlaceMenu::biens, 30, u"Réservations de biens"_s, true, fabrique<ReservationsBiensPage>(),
             {droits::immobilier_reservations_view, droits::immobilier_reservations_manage,
              droits::immobilier_reservations_valider, droits::immobilier_biens_manage}},
            {PlaceMenu::biens, 40, u"Chauffeurs"_s, true, fabrique<ChauffeursPage>(),
             {droits::immobilier_chauffeurs_view, droits::immobilier_chauffeurs_manage}},
            {PlaceMenu::biens, 50, u"Propriétaires et reversements"_s, true, fabrique<ProprietairesPage>(),
             codesBiensSeuls},
            {PlaceMenu::biens, 60, u"Suivi : maintenance, dépenses, visites"_s, true, fabrique<SuiviBiensPage>(),
             codesBiensSeuls},
            {PlaceMenu::biens, 70, u"Locations et loyers"_s, true, fabrique<BiensPage>(2), codesBiens},
        },
        .accueil = {
            {80, {Forme::boutique, QStringLiteral("Biens"), QColor(couleurs::accent::brun),
                  {droits::immobilier_biens_view, droits::immobilier_biens_manage, droits::immobilier_locations_view,
                   droits::immobilier_locations_manage}, fabrique<BiensPage>(0)}},
        },
    };
}
