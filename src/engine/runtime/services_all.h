#pragma once
// For runners (main, tests, benchmarks, tools) that drive an Engine and look at its world: the
// Engine with every service it provides. Components include only the service headers they use.

#include "engine/app/app.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui_render/interface.h"
