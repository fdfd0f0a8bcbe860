#pragma once

class QWidget;

// Two fields side by side on one row, each half of the width.
QWidget *deuxColonnes(QWidget *gauche, QWidget *droite);
