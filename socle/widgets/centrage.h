#pragma once

class QBoxLayout;
class QWidget;

// Adds colonne to disposition, as wide as the space allows up to largeurMax
// and centred in the rest. (A centring alignment would give it only its
// preferred width, too narrow for wrapped texts.)
void ajouterCentre(QBoxLayout *disposition, QWidget *colonne, int largeurMax);
