#pragma once

struct RubriquesUi;

// The entries of the side menu that open the notifications and the product reserve.
RubriquesUi rubriquesNotifications();
