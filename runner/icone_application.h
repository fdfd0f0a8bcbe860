#pragma once

class QIcon;
class QString;

// The application's icon, at each size kept in the assets folder.
QIcon iconeApplication(const QString &dossierAssets);
