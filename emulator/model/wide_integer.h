// A signed 128-bit integer for compilers that have none: the receipt's
// arithmetic multiplies two amounts before it divides them back, which needs
// more than 64 bits, and a 32-bit target (the 32-bit FiscalVE32.dll) has no
// __int128. It behaves as __int128 does: two's complement, wrapping, division
// truncated toward zero with the remainder taking the dividend's sign.
#pragma once

#include <concepts>
#include <cstdint>

namespace emulador {

class Int128 {
  public:
    constexpr Int128() = default;
    template <std::integral T>
    constexpr Int128(T value)  // NOLINT(google-explicit-constructor): an integer, as __int128 takes one
        : low_(static_cast<uint64_t>(static_cast<int64_t>(value))), high_(value < 0 ? ~uint64_t{0} : 0) {}

    // The two halves of the two's complement bits.
    static constexpr Int128 fromHalves(uint64_t high, uint64_t low) {
        Int128 r;
        r.high_ = high;
        r.low_ = low;
        return r;
    }
    constexpr uint64_t high() const { return high_; }
    constexpr uint64_t low() const { return low_; }

    explicit constexpr operator int64_t() const { return static_cast<int64_t>(low_); }

    friend constexpr Int128 operator-(Int128 a) {
        Int128 r;
        r.low_ = ~a.low_ + 1;
        r.high_ = ~a.high_ + (r.low_ == 0 ? 1 : 0);
        return r;
    }
    friend constexpr Int128 operator+(Int128 a, Int128 b) {
        Int128 r;
        r.low_ = a.low_ + b.low_;
        r.high_ = a.high_ + b.high_ + (r.low_ < a.low_ ? 1 : 0);
        return r;
    }
    friend constexpr Int128 operator-(Int128 a, Int128 b) { return a + -b; }
    // The low 128 bits of the product, as two's complement has it for any signs.
    friend constexpr Int128 operator*(Int128 a, Int128 b) {
        const uint64_t a0 = a.low_ & 0xFFFFFFFF, a1 = a.low_ >> 32;
        const uint64_t b0 = b.low_ & 0xFFFFFFFF, b1 = b.low_ >> 32;
        const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
        Int128 r;
        r.low_ = (middle << 32) | (p00 & 0xFFFFFFFF);
        r.high_ = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32) + a.low_ * b.high_ + a.high_ * b.low_;
        return r;
    }
    friend constexpr Int128 operator/(Int128 a, Int128 b) {
        Int128 cociente, resto;
        divide(a, b, cociente, resto);
        return cociente;
    }
    friend constexpr Int128 operator%(Int128 a, Int128 b) {
        Int128 cociente, resto;
        divide(a, b, cociente, resto);
        return resto;
    }
    constexpr Int128& operator+=(Int128 b) { return *this = *this + b; }
    constexpr Int128& operator++() { return *this += 1; }

    friend constexpr bool operator==(Int128 a, Int128 b) { return a.low_ == b.low_ && a.high_ == b.high_; }
    friend constexpr bool operator<(Int128 a, Int128 b) {
        const auto ha = static_cast<int64_t>(a.high_), hb = static_cast<int64_t>(b.high_);
        return ha != hb ? ha < hb : a.low_ < b.low_;
    }
    friend constexpr bool operator>(Int128 a, Int128 b) { return b < a; }
    friend constexpr bool operator<=(Int128 a, Int128 b) { return !(b < a); }
    friend constexpr bool operator>=(Int128 a, Int128 b) { return !(a < b); }

  private:
    uint64_t low_ = 0;
    uint64_t high_ = 0;

    constexpr bool negative() const { return static_cast<int64_t>(high_) < 0; }

    // Long division of the magnitudes, bit by bit: a few hundred steps, for
    // a handful of divisions per item. A zero divisor answers zero.
    static constexpr void divide(Int128 a, Int128 b, Int128& cociente, Int128& resto) {
        const bool negativoA = a.negative(), negativoB = b.negative();
        const Int128 n = negativoA ? -a : a;
        const Int128 d = negativoB ? -b : b;
        Int128 q, r;
        if (d == Int128()) {
            cociente = resto = Int128();
            return;
        }
        for (int bit = 127; bit >= 0; --bit) {
            // r = r * 2 + the next bit of n, unsigned
            r.high_ = (r.high_ << 1) | (r.low_ >> 63);
            r.low_ = (r.low_ << 1) | ((bit >= 64 ? n.high_ >> (bit - 64) : n.low_ >> bit) & 1);
            const bool cabe = r.high_ != d.high_ ? r.high_ > d.high_ : r.low_ >= d.low_;
            if (cabe) {
                r = r - d;
                if (bit >= 64)
                    q.high_ |= uint64_t{1} << (bit - 64);
                else
                    q.low_ |= uint64_t{1} << bit;
            }
        }
        cociente = negativoA != negativoB ? -q : q;
        resto = negativoA ? -r : r;
    }
};

}  // namespace emulador
