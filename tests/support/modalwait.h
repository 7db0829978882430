#pragma once

#include <QDialog>
#include <functional>

namespace gf::test
{

// How long a test waits for a dialog to come, or for one it worked to close, before it fails.
inline constexpr int kModalLimitMs = 30000;

// Runs `action` on the next modal dialog once it shows; the action should close it. The dialog
// is looked for while events run, so it may come after some work. A dialog that does not come
// within `limitMs` is a test failure with a message; a dialog the action leaves open is a
// failure too and is rejected after `limitMs`, so the exec() that opened it returns and the
// test goes on instead of waiting for a person until CTest's timeout.
void whenModal(std::function<void(QDialog*)> action, int limitMs = kModalLimitMs);

} // namespace gf::test
