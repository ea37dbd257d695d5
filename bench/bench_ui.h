#pragma once
// A UI service for the benchmarks: every box gets its first button (OK,
// Yes), modal windows are shown and left open, nothing waits for a person.
#include <QDate>
#include <QWidget>

#include "platform/ui_service.h"

namespace bench {

class UiSilencieuse : public platform::UiService {
 public:
  platform::Answer message(const platform::MessageRequest& r) override {
    return r.buttons == platform::Buttons::YesNo || r.buttons == platform::Buttons::YesNoCancel ? platform::Answer::Yes
                                                                                                : platform::Answer::Ok;
  }
  std::optional<QString> openFile(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<QString> saveFile(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<int> printDialog(int copies) override { return copies; }
  void showModal(QWidget* w) override { w->show(); }
  QDate today() override { return QDate(2026, 12, 14); }
  void endProgram() override { ended_ = true; }
  bool programEnded() const override { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace bench
