#pragma once

// The product's addresses on the web: the About box's link and the Help menu's commands.

namespace gf
{

inline constexpr char kHomePage[] = "https://glimmerfold.example.org/";
inline constexpr char kDownloadPage[] = "https://glimmerfold.example.org/download/";
inline constexpr char kSupportMail[] = "mailto:support@glimmerfold.example.org";

} // namespace gf
