#pragma once
// The device layer's lines on the player's log: a device or a line that changes state (stops
// or starts answering, cannot be reached, refuses a peer). Each says once what changed, never
// once per polling step. Safe from any thread.

enum class DeviceLogLevel { Info, Warning };

// printf-style, with the project's texts (names) in its code page; the line gets the log's
// time stamp and level and is written in UTF-8.
void DeviceLog(DeviceLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
