/*
 * Keeps one global pointer to the settings in force, which scopes swap and restore without copying
 * the settings themselves.
 */
#include "proof/run_settings.h"

namespace {

const RunSettings kDefaults;
const RunSettings* g_current = &kDefaults;

}  // namespace

const RunSettings& CurrentRunSettings() { return *g_current; }

ScopedRunSettings::ScopedRunSettings(const RunSettings& settings) : saved_(g_current) { g_current = &settings; }

ScopedRunSettings::~ScopedRunSettings() { g_current = saved_; }
