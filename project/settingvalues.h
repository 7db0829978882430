#pragma once

#include "engine/sceneschema.h"
#include "engine/showoptions.h"
#include "project/scene.h"

#include <QVariant>

namespace gf
{

// One setting of a scene or of the global settings as a QVariant of its row's type (int, bool
// or QString), found by its key: what a dialog's table of plain controls reads and writes.

QVariant sceneSetting(const Scene& scene, SceneKey key);
void setSceneSetting(Scene& scene, SceneKey key, const QVariant& value);

// `key` is a key of kShowOptionRows ("ExitOnMouseMove", "SplashInterval", ...); an unknown key
// throws std::logic_error.
QVariant showOption(const ShowOptions& options, const char* key);
void setShowOption(ShowOptions& options, const char* key, const QVariant& value);

} // namespace gf
