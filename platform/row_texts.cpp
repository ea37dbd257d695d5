#include "platform/row_texts.h"

#include <algorithm>
#include <type_traits>

namespace platform {

RowTexts::RowTexts(qsizetype characters, qsizetype count) : buffer_(characters + count, Qt::Uninitialized) {}

QString RowTexts::add(QAnyStringView text) {
  if (text.isNull()) return {};
  if (text.isEmpty()) return QStringLiteral("");
  return text.visit([this](auto view) -> QString {
    using View = decltype(view);
    constexpr bool latin1 = std::is_same_v<View, QLatin1StringView>;
    // UTF-8 is decoded on its own; Latin-1 and UTF-16 are one unit a character.
    if constexpr (latin1 || std::is_same_v<View, QStringView>) {
      const qsizetype size = view.size();
      if (buffer_.size() - used_ < size + 1) return view.toString();
      // Written through the pointer taken before any text shares the
      // buffer: the room past used_ belongs to no text yet.
      char16_t* const start = buffer_.data_ptr().data() + used_;
      if constexpr (latin1)
        std::transform(view.begin(), view.end(), start, [](char c) { return char16_t(static_cast<unsigned char>(c)); });
      else
        std::copy(view.utf16(), view.utf16() + size, start);
      // Each text is followed by a NUL, as the data of any QString is.
      start[size] = u'\0';
      used_ += size + 1;
      // The buffer shared, its reference count raised: the text keeps it alive.
      QString::DataPointer part = buffer_.data_ptr();
      part.setBegin(start);
      part.size = size;
      return QString(std::move(part));
    } else {
      return view.toString();
    }
  });
}

}  // namespace platform
