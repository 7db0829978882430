#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace gf
{

// Runs one command of the user (a menu entry, a button, a drop, a project handed over by a
// second start, a change in a dialog's control). A gf::Error or other exception it throws is
// shown in a critical message box through the prompts, and the window goes on working; nothing
// passes on into Qt. Returns false when the command failed.
bool runCommand(const std::function<void()>& command);

// Calls `body` with the arguments when it takes them, else with none.
template <typename Body, typename... Args> void callWithOrWithout(const Body& body, Args&... args)
{
    if constexpr (std::is_invocable_v<const Body&, Args&...>)
        body(args...);
    else
        body();
}

// A slot for connect() that runs `body` through runCommand. The body takes the signal's
// arguments or none:
//   connect(box, &QCheckBox::toggled, this, guarded([this](bool on) { ... }));
template <typename Body> auto guarded(Body body)
{
    return [body = std::move(body)](auto&&... args) {
        runCommand([&] { callWithOrWithout(body, args...); });
    };
}

} // namespace gf
