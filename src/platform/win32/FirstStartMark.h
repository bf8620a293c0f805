// Whether this user has been told of the program's first start: a value
// under HKEY_CURRENT_USER\Software\Vorneka, so the notice comes once per
// user, not again for a second copy in another folder.
#pragma once

namespace vorneka::win32 {

// True when the notice was given to this user before.
bool FirstStartNoticeGiven();
// Notes that it was given; a failure only means it may come once more.
void NoteFirstStartNoticeGiven();

}  // namespace vorneka::win32
