#pragma once

namespace gf
{

// A program with windows started where there is no display (a terminal over ssh, a service,
// DISPLAY naming a server that is gone) would end in Qt's platform-plugin abort with several
// lines of advice about plugins. Called before the QApplication is made, this turns that into
// one line naming the program and the display it looked for, and exit code 1. Messages of
// the platform plugin before that end are held back; once the application stands, call
// displayReady() to let every message through again.
void sayWhenThereIsNoDisplay(const char* program);
void displayReady();

// The line the program prints, for the display named in the environment.
const char* noDisplayLine();

} // namespace gf
