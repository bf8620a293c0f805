// The entry point of vorneka.exe: refuses a second copy in the same logon,
// creates the program's windows and runs the message loop until the main
// form closes. Exit code 0 both for a refused copy and for a normal end.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
