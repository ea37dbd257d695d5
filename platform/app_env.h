#pragma once
// Application-wide set-up of Qt: the French translation of Qt's own texts
// (standard buttons read "Oui", "Non", "Annuler").
class QCoreApplication;

namespace platform {
bool loadFrenchTranslation(QCoreApplication& app);
}
