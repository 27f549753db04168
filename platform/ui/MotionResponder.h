#pragma once

// Kinds of device motion; only the shake exists.
enum class MotionSubtype { None = 0, Shake = 1 };

// Receives device motion while it is the motion source's first responder.
class MotionResponder {
public:
    virtual ~MotionResponder() = default;
    virtual void motionBegan(MotionSubtype motion) = 0;
    virtual void motionEnded(MotionSubtype motion) = 0;
    virtual void motionCancelled(MotionSubtype motion) { static_cast<void>(motion); }
};
