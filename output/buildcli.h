#pragma once

#include "platform/cli.h"

namespace gf
{

// glimmerfold --build PROJECT.sca --output OUT.scr|OUT.exe [--title TEXT] [--message TEXT]
//             [--target linux|windows] [--sign-pkcs12 FILE.pfx | --sign-cert FILE --sign-key FILE]
//             [--sign-password-file FILE] [--sign-timestamp URL]
// glimmerfold --build PROJECT.sca --output OUT.mp4 [--size WxH] [--fps N]
// Builds without a window, on a private copy of the project, showing progress on the
// terminal. The target is the system the output runs on: Linux unless it is given. A .mp4 is
// the show as a video, made through the ffmpeg program. A Windows screen saver and installer
// are signed with the certificate given, through the osslsigncode program.
int runBuild(CliContext& cli);
// Whether a build with these arguments draws anything (text or pictures of its own): a web page
// only carries what the project names.
bool buildDraws(const QStringList& args);

} // namespace gf
