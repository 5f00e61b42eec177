#pragma once
// The module's rewarded-video entry points as the hosts call them: each goes through a trampoline
// that first tells the observers its exported name (traces, the session recorder), then calls the
// module's function.
#include <functional>

#include "host/game_module.h"

namespace host {

using EntryObserver = std::function<void(const char* name)>;

// Entry points whose reward calls pass through the trampolines; the others are kept as they are.
// The trampolines call the functions of the last `real` given.
EntryPoints tapEntries(const EntryPoints& real);
// Observers by key (an owner's address); an empty function removes the key's observer.
void setEntryObserver(const void* key, EntryObserver observer);

}  // namespace host
