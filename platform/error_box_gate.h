// Whether a window's error box is up. While it is, the window takes no drop:
// the user answers the box before anything else is built.
#pragma once

class ErrorBoxGate {
public:
    bool BoxUp() const noexcept { return shown_ > 0; }

    /// The box is up for the lifetime of one of these, however it ends.
    class Shown {
    public:
        explicit Shown(ErrorBoxGate& gate) noexcept : gate_(gate) { ++gate_.shown_; }
        ~Shown() { --gate_.shown_; }
        Shown(const Shown&) = delete;
        Shown& operator=(const Shown&) = delete;

    private:
        ErrorBoxGate& gate_;
    };

private:
    int shown_ = 0;
};
