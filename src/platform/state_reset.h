#pragma once

// One call that puts every unit's state back as at process start.

#include <cstddef>

namespace platform {

// State and tests: a unit's globals live in one struct behind one accessor, and the
// accessor registers its reset the first time it runs. A fixture starts its SetUp with
// resetAllState() and then sets only what its tests need (folders in its temporary folder,
// a fixed date, hooks that record); a derived fixture relies on its base for the reset, and
// a fixture whose hooks capture itself resets again in TearDown. Inside a test,
// `statoX() = {}` still stands for one unit starting afresh. A test of the registry checks
// that every function-local static of the program registers its reset. New routines take
// account, month, year and folders as parameters, so their tests need no state at all.

/// Registers how to reset one unit's state. The accessor holds it as a function-local
/// static declared before the state (so any accessor the state's defaults use registers after
/// it and is reset before it), and registers once, at first use:
///
///     StatoX& statoX()
///     {
///         static const platform::StateReset reset{[] { statoX() = {}; }};
///         static StatoX s;
///         return s;
///     }
///
/// A state never touched is still as at start and is not registered yet.
class StateReset {
public:
    explicit StateReset(void (*reset)());
    StateReset(const StateReset&) = delete;
    StateReset& operator=(const StateReset&) = delete;
};

/// Runs every registered reset, the latest registered first as at process exit: a window's
/// state goes while the core states it may touch on the way out are still as the test left
/// them. A reset must not throw.
void resetAllState();

/// How many resets are registered; for tests of the registry.
std::size_t registeredStateResets();

}  // namespace platform
