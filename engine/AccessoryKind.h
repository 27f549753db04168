#pragma once

#include <QtGlobal>

#include <optional>

// The kinds of IR accessory for the headphone jack. The numbers are the code library's "drive"
// values, which the stored accessory kinds keep; they are read and written only at those edges.
enum class AccessoryKind {
    DirectDrive = 1, // the accessory turns the audio signal straight into IR light
    Fsk = 2,         // the accessory decodes an FSK-modulated code and sends it itself
};

// The kind of a drive number; empty for any other number.
[[nodiscard]] inline std::optional<AccessoryKind> accessoryKindFromDrive(qint64 drive)
{
    switch (drive) {
    case qint64(AccessoryKind::DirectDrive):
        return AccessoryKind::DirectDrive;
    case qint64(AccessoryKind::Fsk):
        return AccessoryKind::Fsk;
    default:
        return std::nullopt;
    }
}

// The drive number of a kind.
[[nodiscard]] inline unsigned driveOf(AccessoryKind kind)
{
    return unsigned(kind);
}
