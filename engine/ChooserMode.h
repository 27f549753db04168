#pragma once

// What a tap on an accessory kind in the accessory chooser does.
enum class ChooserMode {
    Help, // shows how to plug that kind in (a key was sent without an accessory)
    Pick, // connects that kind (something is in the headphone jack)
};
