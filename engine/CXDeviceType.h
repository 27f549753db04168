#pragma once

// The device type numbers shared by the engine, the panels, the setup screens and the code
// library (`be_rc_type`, `tid`). There is no 9; every number outside the table is a custom type.
enum class CXDeviceType : int {
    SetTopBox = 1,
    TV = 2,
    DVD = 3,
    IPTVBox = 4,
    Projector = 5,
    Fan = 6,
    AirConditioner = 7,
    Light = 8,
    InternetBox = 10,
    SatelliteBox = 11,
    RobotSweeper = 12,
    AudioEquipment = 13,
    Camera = 14,
    AirPurifier = 15,
};
