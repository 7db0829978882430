#pragma once

class QCoreApplication;

namespace gf
{

// Ends the application's event loop on SIGTERM, SIGINT and SIGHUP, the way a desktop stops a
// screen saver, so the player leaves through its normal end and removes its temporary files.
void quitOnTerminationSignals(QCoreApplication& app);

} // namespace gf
