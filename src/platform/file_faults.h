#pragma once

// A test switch in the file layer: the Nth save, append, write, sync, rename, lock or checked
// open fails.

namespace platform {

/// What the Nth counted call does instead of its work.
enum class FileFault { Fail, Kill };

/// From now on counts the file layer's calls and makes call number nth (from 1) fail as
/// a full disk would, or ends the process with SIGKILL there; with times, the calls nth to
/// nth + times - 1 all fail. 0 switches it off again.
/// Nothing else changes behaviour: the layer is inert until a test sets this.
void injectFileFault(int nth, FileFault what = FileFault::Fail, int times = 1);
/// The calls counted since the last injectFileFault.
int fileCallsCounted();
/// True when a fault was due and made a call fail since the last injectFileFault.
bool fileFaultHappened();

/// Counts one call of the file layer; true when this call must fail.
bool fileCallMustFail();

}  // namespace platform
