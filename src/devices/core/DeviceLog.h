#pragma once
// The device layer's lines on the player's log: a device or a line that changes state (stops
// or starts answering, cannot be reached, refuses a peer). Each says once what changed, never
// once per polling step. Safe from any thread.

enum class DeviceLogLevel { Info, Warning };

// printf-style; the line gets the log's time stamp and level.
void DeviceLog(DeviceLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
