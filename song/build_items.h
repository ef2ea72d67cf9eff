// Building files as a window receives them: one named file, or the items
// of one drop in order. The Windows window and the Linux one both build
// through these, with the assembler each of them found.
#pragma once

#include <functional>
#include <string>

#include "error_box_gate.h"
#include "exact_name.h"
#include "song_build.h"

/// The first step of the build of the file `name` names: its path shown.
/// A name that is not exact is refused with the open message: it never
/// reaches the build, since it may name another file.
void ShowBuildOf(const ExactName& name, StatusText& status);

/// Builds the file `name` names (ShowBuildOf, then CompileFile), with the
/// assembler at `assemblerPath`.
void BuildNamed(const ExactName& name, const std::string& assemblerPath, StatusText& status,
                AssemblerStart& start = DetachedStart(), const LockWait& wait = {});

/// The items of one drop, `count` of them, fetched one by one by `item`
/// (from 0) and built in order; the first that fails ends the drop with its
/// error, and the items after it are not fetched. While `errorBox` is up a
/// drop builds nothing. Each assembler is started by `start`.
void BuildDroppedItems(int count, const std::function<ExactName(int)>& item, const ErrorBoxGate& errorBox,
                       const std::string& assemblerPath, StatusText& status, AssemblerStart& start = DetachedStart());
