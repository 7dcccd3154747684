#pragma once
// The driver names a project may use, each with the protocol class that speaks it.

// Registers the 37 drivers the player knows, in their fixed order (RegisterDeviceType).
void RegisterStandardDevices();
