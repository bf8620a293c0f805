// The single-instance guard's fixed texts: the name of the mutex (Windows)
// or lock (Linux) every copy of the program tries to own in its logon, and
// the warning a second copy shows before it ends.
#pragma once

namespace vorneka {

// 19 ASCII letters and digits, the same for every copy.
inline constexpr char16_t kSingleInstanceName[] = u"VornekaInstanceLock";

inline constexpr char16_t kSingleInstanceCaption[] = u"Ворнека";
inline constexpr char16_t kSingleInstanceText[] =
    u"Одна копия программы уже открыта.\r\nЗапуск нескольких копий программы невозможен.";

}  // namespace vorneka
