#pragma once

class ChargeurEnLigne;
class PageTitree;

// Shows the frame as the page's body, with the title-bar button that reloads
// it, in place of the frame and button before them (a new year or period
// reads afresh from the spinner).
void placerChargeur(PageTitree &page, ChargeurEnLigne *chargeur);
