#pragma once
// What the CI rule tests share: a decimal separator pinned for one test,
// and the rows of a rule table (a valid input changed by one step, and the
// refusal expected).
#include <gtest/gtest.h>

#include <functional>

#include "ci/header_checks.h"
#include "platform/vb_values.h"

namespace rule_cases {

// The locale's decimal separator, as "." or ",", for the life of the object.
struct Separateur {
  explicit Separateur(QChar c) { platform::vb::setDecimalSeparator(c); }
  ~Separateur() { platform::vb::setDecimalSeparator(QChar()); }
  Separateur(const Separateur&) = delete;
  Separateur& operator=(const Separateur&) = delete;
};

template <typename Saisie>
struct Cas {
  const char* nom;
  std::function<void(Saisie&)> changer;
  const char* message;  // "" when accepted
  const char* focus;    // the control that takes the focus, "" when it stays
};
template <typename Saisie>
void PrintTo(const Cas<Saisie>& c, std::ostream* os) {
  *os << c.nom;
}

inline void attendre(const ci::Refus& r, const char* message, const char* focus, const char* contexte = "") {
  EXPECT_EQ(r.ok, QString::fromUtf8(message).isEmpty()) << contexte;
  EXPECT_EQ(r.message.toStdString(), message) << contexte;
  EXPECT_EQ(r.focus, QString::fromLatin1(focus)) << contexte;
}

// Test names of a table: the row's name.
struct NomDuCas {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.nom;
  }
};

}  // namespace rule_cases
