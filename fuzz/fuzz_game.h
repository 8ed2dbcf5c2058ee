#pragma once
// The game as a fuzz target meets it: one headless engine for the whole fuzzing run, built from
// the same libraries as the binary (so the type registry and the automation table hold every
// module's, package's and game type's names) and reading the shipped assets. libFuzzer calls a
// target many thousands of times a second in one process; making the engine once keeps each call
// to the work under test.
//
//   engine::Engine& game = fuzz::Game();   // made by the first call
//   ...
//   fuzz::Forget();                        // after each input: the log tail and the statics
//
// The engine's data folder is a fresh temporary one, and its log file is closed: a fuzzing run
// writes nothing but what libFuzzer itself writes.

namespace engine {
class Engine;
}

namespace fuzz {

// The run's engine, on the shipped assets with the build list read; made on first use.
engine::Engine& Game();

// Forgets what one input left behind in the process: the log's memory tail and the registry's
// process-wide values, so that every input meets the same starting state.
void Forget();

}  // namespace fuzz
