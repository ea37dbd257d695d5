/*
 * Builds what print commands show: echecImpression prefixes the cause, annoncesImpression routes
 * it to the caller's box, and the stop announcers show fixed information boxes.
 */
#include "common/impression.h"

#include "common/app_title.h"
#include "platform/ui_service.h"

namespace common {

QString echecImpression(const QString& cause) { return QStringLiteral("L'impression n'a pas pu se faire : ") + cause; }

platform::print::PrintAnnouncer annoncesImpression(std::function<void(const QString&)> boite) {
  // boite is moved into the failure callback, which keeps it for the announcer's lifetime.
  return {[boite = std::move(boite)](const QString& cause) { boite(echecImpression(cause)); },
          [] { annoncerImpressionArretee(); }};
}

void annoncerImpressionArretee() {
  platform::MsgBox(kImpressionArretee, platform::Buttons::Ok, platform::Icon::Information, AppTitle);
}

void annoncerApercuArrete() {
  platform::MsgBox(kApercuArrete, platform::Buttons::Ok, platform::Icon::Information, AppTitle);
}

}  // namespace common
