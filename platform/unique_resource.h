// Owning wrapper of one system resource: a file descriptor, a kernel
// handle. Closed when it goes, moved but never copied. Each system's back
// end names its own (UniqueFd, UniqueHandle) with the traits of its kind.
#pragma once

/// `Traits` gives the resource's type (Value), the value that holds none
/// (None()), whether a value is one (Valid) and how it is closed (Close,
/// false when the system reports a failure).
template <typename Traits>
class UniqueResource {
public:
    using Value = typename Traits::Value;

    UniqueResource() = default;
    explicit UniqueResource(Value value) : value_(value) {}
    ~UniqueResource() { Reset(); }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) {
            Reset();
            value_ = other.Release();
        }
        return *this;
    }

    bool Valid() const { return Traits::Valid(value_); }
    Value Get() const { return value_; }
    Value Release() {
        const Value value = value_;
        value_ = Traits::None();
        return value;
    }
    /// Closes the resource; false when the system reports a failure.
    bool Reset() {
        const bool ok = !Valid() || Traits::Close(value_);
        value_ = Traits::None();
        return ok;
    }

private:
    Value value_ = Traits::None();
};
