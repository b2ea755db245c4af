// Real key events on an X display, sent through the XTEST extension by keycode, as a physical
// keyboard sends them: in the keyboard group that is active (xdotool switches to the group of the
// keysym it looks up, so it cannot type on the second group of a two-layout keyboard).
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

class XKeyboard {
 public:
  // X keycodes (Linux input code + 8) of the keys the tests press.
  enum Keycode : unsigned { Escape = 9, Digit2 = 11, Digit3 = 12, Ctrl = 37, Insert = 118, Delete = 119 };
  // The keycode of the key that bears a letter A..Z on a US keyboard.
  static unsigned UsLetter(char letter);

  explicit XKeyboard(const std::string& display);
  ~XKeyboard();
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  bool Connected() const;
  // Locks the keyboard group (0 the first layout, 1 the second); the active group.
  void LockGroup(int group);
  int Group() const;
  void Down(unsigned keycode);
  void Up(unsigned keycode);
  // Presses the keys in order and releases them in reverse, as a key combination is typed.
  void Chord(std::initializer_list<unsigned> keycodes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
