#pragma once

struct RubriquesUi;

// The entries of the side menu and the home page that open the HR and payroll pages.
RubriquesUi rubriquesRh();
