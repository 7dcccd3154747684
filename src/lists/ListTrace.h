#pragma once
// Diagnostic lines of the report lists and alarm windows: on the log when the player setting
// trace/lists is on, nowhere otherwise.
void ListTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
