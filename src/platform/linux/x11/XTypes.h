// The few Xlib types the shell's headers name, declared without <X11/Xlib.h>:
// Xlib's macros (None, Bool, Status, KeyPress...) break Qt's headers, so
// only the .cpp files that talk to the server include it, after Qt's.
#pragma once

typedef struct _XDisplay Display;
typedef unsigned long XID;
typedef XID Window;
typedef XID Atom;
typedef union _XEvent XEvent;

namespace vorneka::x11 {

using KeyCodeValue = unsigned char;  // Xlib's KeyCode

}  // namespace vorneka::x11
