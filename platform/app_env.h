#pragma once
// Application-wide set-up of Qt: the French locale and translation of Qt's
// own texts (standard buttons read "Oui", "Non", "Annuler"), and the 8-point
// interface font the windows' twip layouts were drawn for.
class QCoreApplication;

namespace platform {
bool loadFrenchTranslation(QCoreApplication& app);
}
