// The build driver's stop in the middle of a song's write, for the signal
// tests (see stop_in_write.cpp).
#pragma once

/// Arms the stop ZELQ_STOP_IN asks for, for the song at `song`.
void PlanStopInWrite(const char* song);
