// The sysop's keys, live at every input prompt: time and security level for
// the caller, the BBS's print, page and alarm switches, the local mirror,
// chat, the shell, and throwing the caller out. Only the sysop's own
// keyboard reaches them; nothing the caller sends is ever read as one.
#ifndef NOVADRIFT_DOOR_SYSOP_KEYS_H_
#define NOVADRIFT_DOOR_SYSOP_KEYS_H_

#include <string>

namespace door {

// `keyCode` of the sysop's keys: the PC scan code x 256 for an extended key.
enum SysopKeyCode : int {
  kKeyEsc = 27,
  kKeyAltX = 0x2D00,
  kKeyAltN = 0x3100,
  kKeyF3 = 0x3D00,
  kKeyF4 = 0x3E00,
  kKeyF5 = 0x3F00,
  kKeyF7 = 0x4100,
  kKeyF8 = 0x4200,
  kKeyF9 = 0x4300,
  kKeyF10 = 0x4400,
  kKeyHome = 0x4700,
  kKeyUp = 0x4800,
  kKeyLeft = 0x4B00,
  kKeyRight = 0x4D00,
  kKeyDown = 0x5000,
};

// Acts on the sysop's key whose code DoorInput has put in `keyCode`:
// - Up / Down: five minutes more / less for the caller;
// - Right / Left: security level one up / down;
// - Home: the key legend in place of the status bar, or back;
// - F3, F4, F7: print, page, alarm switch on or off, the legend shown;
// - F5: the shell, when the sysop has a terminal; F10: chat;
// - F8: the caller goes back to the BBS with the goodbye lines;
// - F9: local mirror off or on;
// - Alt-X, Alt-N (PCBoard calls only): the caller's next action, or none;
// - Esc during a chat: ends the chat line (`inputText` = ESC).
// Returns true when DoorInput must return at once (the Esc).
bool HandleSysopKey(const std::string& key);

// Makes HandleSysopKey DoorInput's handler of the sysop's keys.
void InstallSysopKeys();


}  // namespace door

#endif  // NOVADRIFT_DOOR_SYSOP_KEYS_H_
