// The caller's output step without shaping: linked in place of the kit's
// (door/caller_shaping.cc) where a test looks at the bytes the kit prints
// as they are, or compares them with the shaped ones.
#include "door/caller_output.h"

namespace door {

void ShapeForCaller(std::string_view bytes, std::string& out) { out.append(bytes); }

void SettleForCaller(std::string&) {}

}  // namespace door
