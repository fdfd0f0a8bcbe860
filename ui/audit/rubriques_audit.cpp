/*
 * Declares the side-menu entry of the audit journal, tying the page's factory to three rights.
 */
#include "ui/audit/rubriques_audit.h"

#include "gestion/droits.h"
#include "ui/audit/journal_audit_page.h"
#include "ui/rubriques/rubriques_ui.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesAudit()
{
    return {
        .menu = {
            {PlaceMenu::avance, 50, u"Journal d'audit"_s, false, fabrique<JournalAuditPage>(),
             {droits::audit_view, droits::users_view, droits::societe_edit}},
        },
    };
}
