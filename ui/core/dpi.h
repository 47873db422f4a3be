// SPDX-License-Identifier: MIT
// The form at a display's density. The form is laid out in 96-dpi pixels; a
// window on a denser display multiplies every length by dpi/96, rounded half
// away from zero as Windows' MulDiv rounds, so a window and its tests agree
// to the pixel, and at 96 dpi nothing moves.
#pragma once

namespace ludrin {

// The density the form is drawn at.
inline constexpr int kFormDpi = 96;

// a * b / c rounded half away from zero (MulDiv without its overflow answer:
// the form's lengths are small).
constexpr int MulDivRound(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long divisor = c < 0 ? -static_cast<long long>(c) : c;
    const long long signedProduct = c < 0 ? -product : product;
    const long long half = divisor / 2;
    return static_cast<int>((signedProduct >= 0 ? signedProduct + half : signedProduct - half) /
                            divisor);
}

struct PixelRect {
    int left, top, right, bottom;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Dpi {
  public:
    constexpr Dpi() = default;
    // Anything not a density (0 from a failed query) is the form's own.
    constexpr explicit Dpi(int dpi) : dpi_(dpi > 0 ? dpi : kFormDpi) {}

    constexpr int Value() const { return dpi_; }

    // A length or coordinate of the form at this density.
    constexpr int Scale(int length) const { return MulDivRound(length, dpi_, kFormDpi); }

    // A font's pixel height at this density, rounded down: a text never
    // grows faster than the controls around it, so what fits at 96 dpi
    // fits at any density. (An 8-point font gives the same: 11 pixels at
    // 96 dpi, 16 at 144, 22 at 192.)
    constexpr int ScaleFont(int pixelHeight) const {
        const int scaled = static_cast<int>(static_cast<long long>(pixelHeight) * dpi_ / kFormDpi);
        return scaled > 0 ? scaled : 1;
    }

    // A rectangle by its edges, so controls that touch or line up in the
    // form still do, whatever the rounding.
    constexpr PixelRect Scale(const PixelRect& r) const {
        return {Scale(r.left), Scale(r.top), Scale(r.right), Scale(r.bottom)};
    }

    // A control's place given as the form gives it: top-left corner and size.
    constexpr PixelRect Place(int left, int top, int width, int height) const {
        return Scale(PixelRect{left, top, left + width, top + height});
    }

    // A length at `from`'s density, at this one (a width the user set,
    // carried to another monitor).
    constexpr int Rescale(int length, Dpi from) const {
        return MulDivRound(length, dpi_, from.dpi_);
    }

    friend constexpr bool operator==(Dpi, Dpi) = default;

  private:
    int dpi_ = kFormDpi;
};

}  // namespace ludrin
