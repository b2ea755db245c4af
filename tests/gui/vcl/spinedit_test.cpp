#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "vcl/vcl_spinedit.h"

namespace {

TEST(SpinEdit, TextIsReadWithinRange) {
  const std::pair<const char*, int> cases[] = {
      {"17", 17}, {"255", 255}, {"300", 255}, {"1", 2}, {"-5", 2}, {"abc", 2}, {"", 2},
      {"12x", 2}, {" 40 ", 40}, {"99999999999999999999999", 255}, {"-99999999999999999999999", 2},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(vcl::ReadSpinText(QString::fromUtf8(text), 2, 255), expected) << '"' << text << '"';
  }
}

TEST(SpinEdit, TypedTextIsKeptAndReadWithinRange) {
  vcl::SpinEdit spin;
  spin.SetRange(1, 250);
  spin.SetValue(1);
  int changes = 0;
  spin.SetOnChange([&] { ++changes; });
  spin.show();
  spin.setFocus();
  spin.findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(&spin, "300");
  EXPECT_EQ(spin.Text(), "300");
  EXPECT_EQ(spin.Value(), 250);
  EXPECT_EQ(changes, 3);  // one per keystroke

  spin.SetText("x");
  spin.clearFocus();
  EXPECT_EQ(spin.Text(), "x");  // leaving the field does not rewrite it
  EXPECT_EQ(spin.Value(), 1);
}

TEST(SpinEdit, SetValueLimitsAndRunsTheHandlerOnlyWhenTheTextChanges) {
  vcl::SpinEdit spin;
  spin.SetRange(2, 255);
  spin.SetValue(32);
  std::vector<int> seen;
  spin.SetOnChange([&] { seen.push_back(spin.Value()); });
  spin.SetValue(32);
  EXPECT_TRUE(seen.empty());
  spin.SetValue(0);  // limited to the minimum
  EXPECT_EQ(spin.Text(), "2");
  spin.SetValue(1);  // still "2": no change
  spin.stepBy(3);
  EXPECT_EQ(seen, (std::vector<int>{2, 5}));
}

}  // namespace

TEST(SpinEdit, AFieldThatWaitsForTheEntryRunsItsHandlerOnceTheTypedNumberIsFinished) {
  vcl::SpinEdit spin;
  spin.SetRange(1, 254);
  spin.SetValue(11);
  spin.SetChangeOnFinish(true);
  std::vector<QString> seen;
  spin.SetOnChange([&] { seen.push_back(spin.Text()); });
  spin.show();
  spin.setFocus();
  auto* edit = spin.findChild<QLineEdit*>();
  edit->selectAll();
  QTest::keyClicks(&spin, "101");
  EXPECT_TRUE(seen.empty());  // nothing runs while the number is typed
  QTest::keyClick(&spin, Qt::Key_Return);
  EXPECT_EQ(seen, std::vector<QString>{"101"});
  QTest::keyClick(&spin, Qt::Key_Return);  // nothing typed since: nothing owed
  EXPECT_EQ(seen.size(), 1u);

  spin.SetValue(7);  // code runs it at once
  EXPECT_EQ(seen.back(), "7");
  edit->selectAll();
  QTest::keyClicks(&spin, "200");
  QTest::keyClick(&spin, Qt::Key_Up);  // the arrow finishes the entry: one run, on its value
  EXPECT_EQ(seen, (std::vector<QString>{"101", "7", "201"}));
}
