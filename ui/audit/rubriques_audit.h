#pragma once

struct RubriquesUi;

// The entries of the side menu that open the audit journal.
RubriquesUi rubriquesAudit();
